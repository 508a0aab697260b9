#include "reports/speed_dial_print.h"

#include <cstdio>
#include <string>

#include "base/text_format.h"
#include "platform/cp437.h"
#include "ui/beep.h"
#include "ui/key_codes.h"
#include "ui/key_input.h"
#include "ui/menu_input.h"
#include "ui/mouse_layer.h"
#include "ui/printer_text.h"
#include "ui/screen.h"
#include "ui/time_slice.h"
#include "ui/ui.h"
#include "ui/ui_reporter.h"
#include "ui/window.h"

namespace rz {

namespace {

constexpr int PIXELS_PER_CELL = 8;
// A left press in these text columns (from 0) on a choice row counts as its key.
constexpr int CLICK_FIRST_COLUMN = 18;
constexpr int CLICK_LAST_COLUMN = 62;
constexpr std::string_view LINE_INDENT = "    ";

// The choice between the parts: a key, upper-cased; the right button is Enter, a left press on
// a choice row its key, one elsewhere nothing (0). Every key and press ends the wait.
std::uint8_t waitForPartChoice(Ui& ui) {
    clearMousePresses(ui);
    for (;;) {
        if (keyPressed(ui)) {
            const MenuKey key = readMenuKey(ui);
            return key.extended ? 0 : key.code;  // an extended key chooses nothing
        }
        if (mousePressed(ui, 0)) {
            const int column = ui.mouse.mouseX / PIXELS_PER_CELL;
            if (column < CLICK_FIRST_COLUMN || column > CLICK_LAST_COLUMN) return 0;
            switch (ui.mouse.mouseY / PIXELS_PER_CELL) {
                case 8:
                    return '1';
                case 9:
                    return '2';
                case 10:
                    return 'X';
                case 12:
                    return KEY_ENTER;
                default:
                    return 0;
            }
        }
        if (mousePressed(ui, 1)) return KEY_ENTER;
        releaseTimeSlice(ui);
    }
}

}  // namespace

std::string speedDialLine(const SpeedDialDirectory& directory, int index) {
    const SpeedDialEntry& entry = directory.entries[static_cast<std::size_t>(index)];
    char code[16];
    std::snprintf(code, sizeof code, "%3d", index + SPEED_DIAL_CODE_OFFSET);
    // Name and number come from the directory file: printed through printableText.
    std::string name = printableText(visibleName(entry));
    if (name.size() < SPEED_DIAL_NAME_WIDTH) name.append(SPEED_DIAL_NAME_WIDTH - name.size(), ' ');
    return std::string(LINE_INDENT) + (index <= PART_ONE_LAST ? "  #" : "   ") + code + " - " +
           name + " - " + rightAligned(printableText(entry.number), SPEED_DIAL_NUMBER_WIDTH);
}

void writeSpeedDialPart(PrinterOutput& output, const SpeedDialDirectory& directory, int part,
                        int pageLines) {
    int lineCount = 3;
    writeLine(output);
    writeLine(output, std::string(LINE_INDENT) +
                          "         K U R Z W A H L V E R Z E I C H N I S    (Teil " +
                          std::to_string(part) + ")");
    writeLine(output, std::string(LINE_INDENT) + std::string(SPEED_DIAL_RULE_LENGTH, '-'));
    const int first = part == 1 ? 1 : PHONE_BOOK_FIRST;
    const int last = part == 1 ? PART_ONE_LAST : SPEED_DIAL_ENTRIES;
    for (int k = first; k <= last && printerOk(output); ++k) {
        if (directory.entries[static_cast<std::size_t>(k)].number.empty()) continue;
        writeLine(output, speedDialLine(directory, k));
        ++lineCount;
        if (pageLines > 0 && lineCount >= pageLines) {
            writeFormFeed(output);
            writeLine(output);
            lineCount = 1;
        }
    }
    if (lineCount > 1) writeFormFeed(output);
}

void printSpeedDial(Ui& ui, PrinterOutput& output, ConfigState& config,
                    const SpeedDialDirectory& directory) {
    Screen& s = ui.screen;
    clearWindow(s);
    writeLine(s, "");
    bool partOne = false, partTwo = false;
    switch (directory.entries.empty() ? 0 : directory.directoryParts) {
        case PART_ONE:
            partOne = true;
            break;
        case PART_TWO:
            partTwo = true;
            break;
        case PART_ONE | PART_TWO: {
            writeLine(s, cp437("   [1] - 1. Teil für Anlage"));
            writeLine(s, "   [2] - 2. Teil intern");
            writeLine(s, "   [x] - beide Teile");
            writeLine(s, "");
            writeText(s, "   ESC - abbrechen");
            const std::uint8_t choice = waitForPartChoice(ui);
            partOne = choice == '1' || choice == 'X';
            partTwo = choice == '2' || choice == 'X';
            break;
        }
        default:
            // Shown until a key (at most 15 seconds): the menu closes right after.
            writeCentred(ui, "Keine Kurzwahl gefunden");
            waitForKey(ui, 15);
            return;
    }
    if (!partOne && !partTwo) return;
    // Both parts go into one job, so that a print to the file keeps them both.
    UiReporter reporter(ui);
    if (!openPrinterOutput(reporter, output, config.printerDevice, config.record.printerPort))
        return;
    const int pageLines = config.record.printerPageLines;
    if (partOne) writeSpeedDialPart(output, directory, 1, pageLines);
    if (partTwo) writeSpeedDialPart(output, directory, 2, pageLines);
    closePrinterOutput(reporter, output);
    if (ui.settings.soundOn) beepHigh(ui);
}

}  // namespace rz
