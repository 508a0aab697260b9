#include "app/split_menu.h"

#include <string>

#include "app/charge_split.h"
#include "ui/menu_input.h"
#include "app/typed_date.h"
#include "charges/filter_bounds.h"
#include "platform/cp437.h"
#include "ui/error_catalog.h"
#include "ui/help_screens.h"
#include "ui/input_window.h"
#include "ui/key_codes.h"
#include "ui/message_window.h"
#include "ui/screen.h"

namespace rz {

namespace {

constexpr int MENU_TEXT_COLOUR = 0;
constexpr int MENU_BACKGROUND = 15;
constexpr int MESSAGE_WRONG_DATE = 5;
constexpr int CLICK_FIRST_COLUMN = 18;
constexpr int CLICK_LAST_COLUMN = 58;
const char* const DATE_PRESET = "DD.MM.JJ";

std::uint8_t clickedKey(int column, int row) {
    if (column < CLICK_FIRST_COLUMN || column > CLICK_LAST_COLUMN) return 0;
    switch (row) {
        case 7:
            return 'M';
        case 8:
            return 'T';
        case 9:
            return 'L';
        case 10:
            return 'F';
        case 11:
            return '-';
        case 14:
            return KEY_ENTER;
        default:
            return 0;
    }
}

void drawMenu(Program& p) {
    Ui& ui = p.ui;
    const SplitSettings& s = p.split;
    const auto line = [&](int row, const char* label, SplitMode mode, const std::string& on) {
        gotoXY(ui.screen, 1, row);
        writeText(ui.screen, cp437(label));
        const bool selected = s.mode == mode;
        setTextColour(ui.screen, selected ? p.activeValueColour : MENU_TEXT_COLOUR);
        writeText(ui.screen, selected ? on : "AUS");
        setTextColour(ui.screen, MENU_TEXT_COLOUR);
    };
    setTextColour(ui.screen, MENU_TEXT_COLOUR);
    clearWindow(ui.screen);
    line(2, "   [M] - Nach Monaten splitten        ", SplitMode::ByMonths, "EIN");
    line(3, "   [T] - Nach Teilnehmer splitten     ", SplitMode::BySubscriber, "EIN");
    line(4, "   [L] - Löschen vor Datum            ", SplitMode::DeleteBeforeDate,
         std::to_string(s.day) + "." + std::to_string(s.month) + "." + std::to_string(s.year));
    line(5, "   [F] - Gefilterte Daten speichern   ", SplitMode::FilteredData, "EIN");
    gotoXY(ui.screen, 1, 6);
    writeText(ui.screen, "   [-] - Keine Aufteilung");
    gotoXY(ui.screen, 1, 8);
    writeText(ui.screen, "         Bitte Auswahl treffen.");
    gotoXY(ui.screen, 1, 9);
    writeText(ui.screen, cp437("         Ausführung mit ") + ENTER_SYMBOL);
}

void askDeletionDate(Program& p) {
    SplitSettings& s = p.split;
    s.mode = SplitMode::None;
    const std::string answer =
        inputText(p.ui, DATE_PRESET, cp437("Ab welchem Datum sollen die Daten erhalten bleiben?"));
    if (answer.empty() || answer == DATE_PRESET) return;
    const auto date = readTypedDate(answer);
    if (!date) {
        showMessage(p.ui, MESSAGE_WRONG_DATE);
        return;
    }
    s.day = date->day, s.month = date->month, s.year = date->year;
    s.splitDateKey = dateKey(s.day, s.month, s.year);
    s.mode = SplitMode::DeleteBeforeDate;
}

void carryOut(Program& p) {
    switch (p.split.mode) {
        case SplitMode::ByMonths:
            splitByMonths(p);
            break;
        case SplitMode::BySubscriber:
            splitBySubscriber(p);
            break;
        case SplitMode::DeleteBeforeDate:
            deleteBeforeDate(p);
            break;
        case SplitMode::FilteredData:
            saveFilteredData(p);
            break;
        case SplitMode::None:
            break;
    }
}

}  // namespace

void runSplitMenu(Program& p) {
    Ui& ui = p.ui;
    SplitSettings& s = p.split;
    // The date parts belong to the selected deletion; without it they start at 0.
    if (s.mode != SplitMode::DeleteBeforeDate) s.day = s.month = s.year = 0;
    openWindow(ui, MENU_TEXT_COLOUR, MENU_BACKGROUND, 17, 7, 63, 16, FRAME_DISSOLVE,
               cp437("Splitt - Menü"));
    for (;;) {
        drawMenu(p);
        const MenuKey key = waitForMenuKey(ui, clickedKey, KEY_ENTER);
        if (key.isExtended(SCAN_F1)) showSplitHelp(ui);
        if (key.extended) continue;
        if (key.code == KEY_ENTER) break;
        if (key.code == KEY_ESC) {
            s.mode = SplitMode::None;
            break;
        }
        switch (key.code) {
            case 'M':
                s.mode = SplitMode::ByMonths;
                break;
            case 'T':
                s.mode = SplitMode::BySubscriber;
                break;
            case 'F':
                s.mode = SplitMode::FilteredData;
                break;
            case '-':
                s.mode = SplitMode::None;
                break;
            case 'L':
                askDeletionDate(p);
                break;
            default:
                break;
        }
    }
    carryOut(p);
    closeWindow(ui);
}

}  // namespace rz
