/*
 * Reads the cells of a Ui's screen back as UTF-8 and builds strings to compare them with. The
 * whole-row screenRow and both screenText overloads rest on the column-range screenRow, which
 * converts cell by cell. findOnScreen goes the other way and searches in CP437, where one byte is
 * one column.
 */
#include "tests/support/headless_ui.h"

#include "platform/cp437.h"
#include "ui/mouse_layer.h"
#include "ui/os_detection.h"
#include "ui/ui.h"
#include "ui/window.h"

namespace rz {

HeadlessUi::HeadlessUi() {
    detectOs(ui);
    mouseInit(ui);
}

int characters(const std::string& utf8) {
    int length = 0;
    // Continuation bytes have the form 10xxxxxx; skipping them counts "Menü" as 4, not 5.
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++length;
    return length;
}

std::string padded(const std::string& utf8, int width) {
    // Counted in characters, as size() would pad umlauts too little; text wider than width comes
    // back uncut.
    const int fill = width - characters(utf8);
    return utf8 + std::string(static_cast<size_t>(fill > 0 ? fill : 0), ' ');
}

std::string centred(const std::string& utf8, int width) {
    const int column = centredColumn(width, characters(utf8));
    return padded(std::string(static_cast<size_t>(column - 1), ' ') + utf8, width);
}

std::string screenRow(const Ui& ui, int row, int firstColumn, int lastColumn) {
    std::string text;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const uint8_t c = cellAt(ui.screen, column, row).character;
        appendUtf8(text, c == 0 ? U' ' : cp437ToUnicode(c));  // a NUL cell shows as blank
    }
    return text;
}

std::string screenRow(const Ui& ui, int row) {
    std::string text = screenRow(ui, row, 1, SCREEN_COLUMNS);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, which erases the whole
    // row.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string screenText(const Ui& ui, int firstRow, int lastRow) {
    std::string text;
    for (int row = firstRow; row <= lastRow; ++row) text += screenRow(ui, row) + "\n";
    return text;
}

std::string screenText(const Ui& ui) {
    return screenText(ui, 1, screenRows(ui.screen));
}

uint8_t attributeAt(const Ui& ui, int column, int row) {
    return cellAt(ui.screen, column, row).attribute;
}

uint8_t characterAt(const Ui& ui, int column, int row) {
    return cellAt(ui.screen, column, row).character;
}

ScreenPosition findOnScreen(const Ui& ui, std::string_view utf8) {
    const std::string wanted = cp437(utf8);
    // An empty text would otherwise match at column 1 of row 1.
    if (wanted.empty()) return {};
    for (int row = 1; row <= screenRows(ui.screen); ++row) {
        std::string cells;
        for (int column = 1; column <= SCREEN_COLUMNS; ++column)
            cells += static_cast<char>(cellAt(ui.screen, column, row).character);
        // Each row is searched alone, so text wrapped onto the next row is not found.
        const size_t at = cells.find(wanted);
        if (at != std::string::npos) return {static_cast<int>(at) + 1, row};
    }
    return {};
}

}  // namespace rz
