/*
 * Runs a menu loop over the split settings held in the program state. Each round builds the menu
 * from these settings, draws it and waits for one key, which changes the mode, shows help or ends
 * the loop. No data are split during the loop; the mode that is set when it ends is carried out
 * once. The settings outlive the window, so a later opening starts from the mode left here.
 */
#include "app/split_menu.h"

#include <string>

#include "app/charge_split.h"
#include "base/message_code.h"
#include "base/typed_date.h"
#include "charges/filter_bounds.h"
#include "platform/cp437.h"
#include "ui/error_catalog.h"
#include "ui/help_screens.h"
#include "ui/input_window.h"
#include "ui/key_codes.h"
#include "ui/menu_rows.h"
#include "ui/message_window.h"
#include "ui/screen.h"

namespace rz {

namespace {

constexpr int MENU_TEXT_COLOUR = 0;
constexpr int MENU_BACKGROUND = 15;
constexpr int CLICK_FIRST_COLUMN = 18;
constexpr int CLICK_LAST_COLUMN = 58;
const char* const DATE_PRESET = "DD.MM.JJ";

// The value texts are copied out of the settings, so the menu must be built again after a change.
// A row counts as selected when its mode equals the current one; the others show "AUS".
Menu splitMenu(const Program& p) {
    const SplitSettings& s = p.split;
    const auto setting = [&s](int line, char key, const char* label, SplitMode mode,
                              const std::string& on) {
        const bool selected = s.mode == mode;
        return menuSetting(line, key, cp437(label), selected ? on : "AUS", selected);
    };
    return Menu{
        CLICK_FIRST_COLUMN,
        CLICK_LAST_COLUMN,
        MENU_TEXT_COLOUR,
        MENU_TEXT_COLOUR,
        p.activeValueColour,
        false,
        {
            setting(2, 'M', "   [M] - Nach Monaten splitten        ", SplitMode::ByMonths, "EIN"),
            setting(3, 'T', "   [T] - Nach Teilnehmer splitten     ", SplitMode::BySubscriber,
                    "EIN"),
            setting(4, 'L', "   [L] - Löschen vor Datum            ", SplitMode::DeleteBeforeDate,
                    std::to_string(s.day) + "." + std::to_string(s.month) + "." +
                        std::to_string(s.year)),
            setting(5, 'F', "   [F] - Gefilterte Daten speichern   ", SplitMode::FilteredData,
                    "EIN"),
            menuItem(6, '-', "   [-] - Keine Aufteilung"),
            menuText(8, "         Bitte Auswahl treffen."),
            menuItem(9, KEY_ENTER, cp437("         Ausführung mit ") + ENTER_SYMBOL),
        }};
}

// The mode is cleared before the question, so an empty answer, the untouched preset or a wrong
// date leaves no deletion selected, even if one was selected before.
void askDeletionDate(Program& p) {
    SplitSettings& s = p.split;
    s.mode = SplitMode::None;
    const std::string answer =
        inputText(p.ui, DATE_PRESET, cp437("Ab welchem Datum sollen die Daten erhalten bleiben?"));
    // The preset left as it stands counts as no answer. Passed on to the parser it would fail
    // there and bring up the wrong-date message.
    if (answer.empty() || answer == DATE_PRESET) return;
    const auto date = readTypedDate(answer);
    if (!date) {
        showMessage(p.ui, MessageCode::WrongDate);
        return;
    }
    s.day = date->day, s.month = date->month, s.year = date->year;
    // The key is derived from the three parts and has to change together with them. The mode is
    // set last, once a complete date stands behind it.
    s.splitDateKey = dateKey(s.day, s.month, s.year);
    s.mode = SplitMode::DeleteBeforeDate;
}

// None is a regular outcome here: both Esc and Enter without a selection arrive with it, and
// nothing is done.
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
    openWindow(ui,
               {.foreground = MENU_TEXT_COLOUR,
                .background = MENU_BACKGROUND,
                .left = 17,
                .top = 7,
                .right = 63,
                .bottom = 16},
               FRAME_DISSOLVE, cp437("Splitt - Menü"));
    for (;;) {
        const Menu menu = splitMenu(p);
        setTextColour(ui.screen, MENU_TEXT_COLOUR);
        clearWindow(ui.screen);
        drawMenu(ui, menu);
        const MenuKey key = waitForMenuChoice(ui, menu, KEY_ENTER);
        if (key.isExtended(SCAN_F1)) showSplitHelp(ui);
        // Extended keys end the round here, so their codes are not compared with the letters
        // below. After the help this also brings the menu back onto the screen.
        if (key.extended) continue;
        if (key.code == KEY_ENTER) break;
        if (key.code == KEY_ESC) {
            // Esc leaves by the same way as Enter, so the mode must be cleared or carryOut would
            // run the selected split.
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
                // A refused date does not end the loop; the menu comes back with no mode selected.
                askDeletionDate(p);
                break;
            default:
                break;
        }
    }
    // Runs while the menu window is still open; the window closes after the work has returned.
    carryOut(p);
    closeWindow(ui);
}

}  // namespace rz
