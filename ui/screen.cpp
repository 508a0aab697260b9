#include "ui/screen.h"

namespace rz {

namespace {

bool insideBuffer(int column, int row) {
    return column >= 1 && column <= SCREEN_COLUMNS && row >= 1 && row <= SCREEN_MAX_ROWS;
}

// The backend reads the cursor from the image; every change of position, window or shape
// goes through here.
void syncCursor(Screen& screen) {
    screen.image.cursorColumn = screen.window.left + screen.cursorX - 1;
    screen.image.cursorRow = screen.window.top + screen.cursorY - 1;
    screen.image.cursorVisible = (screen.cursorShape & CURSOR_OFF_BIT) == 0;
}

void blankRow(Screen& screen, int row, int fromColumn, int toColumn) {
    for (int column = fromColumn; column <= toColumn; ++column)
        putCell(screen, column, row, Cell{' ', screen.attribute});
}

void scrollUp(Screen& screen) {
    const TextRect& w = screen.window;
    for (int row = w.top; row < w.bottom; ++row)
        for (int column = w.left; column <= w.right; ++column)
            screen.image.at(column, row) = screen.image.at(column, row + 1);
    blankRow(screen, w.bottom, w.left, w.right);
}

void lineFeed(Screen& screen) {
    if (screen.cursorY < screen.window.height())
        ++screen.cursorY;
    else
        scrollUp(screen);
}

// The cell of character under the cursor, which moves on (wrap and scroll).
void writeGlyph(Screen& screen, uint8_t character) {
    putCell(screen, screen.window.left + screen.cursorX - 1, screen.window.top + screen.cursorY - 1,
            Cell{character, screen.attribute});
    if (++screen.cursorX > screen.window.width()) {
        screen.cursorX = 1;
        lineFeed(screen);
    }
}

void writeCharacter(Screen& screen, uint8_t character) {
    switch (character) {
        case 7:
            ++screen.bellCount;
            return;
        case 8:
            if (screen.cursorX > 1) --screen.cursorX;
            return;
        case 10:
            lineFeed(screen);
            return;
        case 13:
            screen.cursorX = 1;
            return;
        default:
            writeGlyph(screen, character);
            return;
    }
}

}  // namespace

int screenRows(const Screen& screen) {
    return screen.image.rows;
}

void resetTextMode(Screen& screen, int rows) {
    screen.image.cells.fill(Cell{' ', 0x07});
    screen.image.rows = rows;
    screen.window = TextRect{1, 1, SCREEN_COLUMNS, rows};
    screen.cursorX = screen.cursorY = 1;
    screen.cursorShape = screen.keptCursorShape = NORMAL_CURSOR_SHAPE;
    screen.cursorVisible = true;
    syncCursor(screen);
}

void setWindow(Screen& screen, int left, int top, int right, int bottom) {
    if (left < 1 || left > right || right > SCREEN_COLUMNS || top < 1 || top > bottom ||
        bottom > screenRows(screen))
        return;
    screen.window = TextRect{left, top, right, bottom};
    screen.cursorX = screen.cursorY = 1;
    syncCursor(screen);
}

void gotoXY(Screen& screen, int x, int y) {
    if (x < 1 || x > screen.window.width() || y < 1 || y > screen.window.height()) return;
    screen.cursorX = x;
    screen.cursorY = y;
    syncCursor(screen);
}

int whereY(const Screen& screen) {
    return screen.cursorY;
}

void setTextColour(Screen& screen, int colour) {
    const uint8_t blink = colour > 15 ? BLINK_BIT : 0;
    screen.attribute = static_cast<uint8_t>((screen.attribute & 0x70) | (colour & 0x0F) | blink);
}

void setBackgroundColour(Screen& screen, int colour) {
    screen.attribute = static_cast<uint8_t>((screen.attribute & 0x8F) | ((colour & 0x07) << 4));
}

void writeText(Screen& screen, std::string_view text) {
    for (char c : text) writeCharacter(screen, static_cast<uint8_t>(c));
    syncCursor(screen);
}

void writeGlyphs(Screen& screen, std::string_view text) {
    for (char c : text) writeGlyph(screen, static_cast<uint8_t>(c));
    syncCursor(screen);
}

void writeLine(Screen& screen, std::string_view text) {
    writeText(screen, text);
    writeText(screen, "\r\n");
}

void clearWindow(Screen& screen) {
    for (int row = screen.window.top; row <= screen.window.bottom; ++row)
        blankRow(screen, row, screen.window.left, screen.window.right);
    screen.cursorX = screen.cursorY = 1;
    syncCursor(screen);
}

void clearToEndOfLine(Screen& screen) {
    blankRow(screen, screen.window.top + screen.cursorY - 1,
             screen.window.left + screen.cursorX - 1, screen.window.right);
}

Cell cellAt(const Screen& screen, int column, int row) {
    return insideBuffer(column, row) ? screen.image.at(column, row) : Cell{};
}

void putCell(Screen& screen, int column, int row, Cell cell) {
    if (insideBuffer(column, row)) screen.image.at(column, row) = cell;
}

void shadeCell(Screen& screen, int column, int row) {
    putCell(screen, column, row, Cell{cellAt(screen, column, row).character, SHADOW_ATTRIBUTE});
}

void setCursorShape(Screen& screen, uint16_t shape) {
    screen.cursorShape = shape;
    syncCursor(screen);
}

void setCursorVisible(Screen& screen, bool on) {
    if (on == screen.cursorVisible) return;
    if (on) {
        setCursorShape(screen, screen.keptCursorShape);
    } else {
        screen.keptCursorShape = screen.cursorShape;
        setCursorShape(screen, HIDDEN_CURSOR_SHAPE);
    }
    screen.cursorVisible = on;
}

}  // namespace rz
