/*
 * Runs a menu in which the display filters are switched and filled in. Each pass of the loop
 * builds the menu anew from the filter settings, draws it, waits for one choice and hands it to a
 * key handler that changes those settings in place, so the next pass shows the new state. Date,
 * time and subscriber choices ask for input first. The derived filter bounds are computed once,
 * after the loop, and must be ready before the list is rebuilt.
 */
#include "app/filter_menu.h"

#include <algorithm>
#include <string>

#include "base/german_text.h"
#include "base/message_code.h"
#include "base/text_format.h"
#include "base/typed_date.h"
#include "charges/filter_bounds.h"
#include "charges/subscriber_designation.h"
#include "platform/cp437.h"
#include "ui/error_catalog.h"
#include "ui/help_screens.h"
#include "ui/input_window.h"
#include "ui/key_codes.h"
#include "ui/menu_rows.h"
#include "ui/message_window.h"
#include "ui/screen.h"
#include "ui/ui.h"

namespace rz {

namespace {

constexpr int MENU_TEXT_COLOUR = 0;
constexpr int MENU_BACKGROUND = 15;
constexpr std::uint8_t KEY_CTRL_D = 4;
constexpr std::uint8_t KEY_CTRL_Z = 26;
constexpr size_t DESIGNATION_LENGTH = 3;
constexpr int CLICK_FIRST_COLUMN = 22;
constexpr int CLICK_LAST_COLUMN = 52;

// The presets double as the sign for no input: an answer equal to its preset is taken as nothing
// typed, so askDate and askTime compare against the same constant that they offer.
const char* const DATE_PRESET = "DD.MM.JJ";
const char* const TIME_PRESET = "HH:MM";

// The values are formatted even for filters that are off. For the subscriber row this means that
// codes[0] is read when no subscriber is chosen, so the index must be valid at all times.
Menu filterMenu(const Program& p) {
    const FilterSettings& f = p.filters;
    const auto setting = [](int line, std::uint8_t key, const char* label, bool set,
                            const std::string& value) {
        return menuSetting(line, key, cp437(label), set ? value : "AUS", set);
    };
    const auto onOff = [&setting](int line, char key, const char* label, bool on) {
        return setting(line, key, label, on, "EIN");
    };
    // The row for Del carries the plain key 'S', and handleKey gives 'S' the same effect as the
    // extended Del key. A key given to a row here needs a matching case in handleKey, or choosing
    // it does nothing.
    return Menu{CLICK_FIRST_COLUMN,
                CLICK_LAST_COLUMN,
                MENU_TEXT_COLOUR,
                MENU_TEXT_COLOUR,
                p.activeValueColour,
                false,
                {
                    setting(2, 'D', "    [D]  - Datum. Ab dem     ", f.fromDateActive,
                            dateText(f.fromDay, f.fromMonth, f.fromYear)),
                    setting(3, 'Z', "    [Z]  - Zeit.  Nach       ", f.fromTimeActive,
                            timeText(f.fromHour, f.fromMinute)),
                    setting(5, KEY_CTRL_D, "    [^D] - Datum. Bis zum    ", f.toDateActive,
                            dateText(f.toDay, f.toMonth, f.toYear)),
                    setting(6, KEY_CTRL_Z, "    [^Z] - Zeit.  Vor        ", f.toTimeActive,
                            timeText(f.toHour, f.toMinute)),
                    setting(8, 'T', "    [T]  - Nach Teilnehmer   ", f.subscriberFilter != 0,
                            p.subscribers.codes[f.subscriberFilter].name),
                    onOff(10, 'G', "    [G]  - Gehende      (G)  ", f.filterOutgoing),
                    onOff(11, 'K', "    [K]  - Kommende     (K)  ", f.filterIncoming),
                    onOff(12, 'V', "    [V]  - Vermittelte  (V)  ", f.filterTransferred),
                    onOff(13, 'M', "    [M]  - Memory-Daten (M)  ", f.filterMemory),
                    menuItem(15, 'S', cp437("    [Del] löscht Zeitfilter.")),
                    menuItem(16, KEY_ENTER, cp437("    Zurück mit ") + ENTER_SYMBOL),
                }};
}

// Asks for a date; true with the date when one was typed correctly. Nothing typed, or the
// preset confirmed, leaves the filter off without a message.
bool askDate(Ui& ui, const char* prompt, TypedDate& date) {
    const std::string answer = inputText(ui, DATE_PRESET, cp437(prompt));
    if (answer.empty() || answer == DATE_PRESET) return false;
    const auto typed = readTypedDate(answer);
    if (!typed) {
        showMessage(ui, MessageCode::WrongDate);
        return false;
    }
    date = *typed;
    return true;
}

// Works like askDate with the time preset: false for no input as well as for a wrong time, of
// which only the wrong one brings a message.
bool askTime(Ui& ui, const char* prompt, TypedTime& time) {
    const std::string answer = inputText(ui, TIME_PRESET, cp437(prompt));
    if (answer.empty() || answer == TIME_PRESET) return false;
    const auto typed = readTypedTime(answer);
    if (!typed) {
        showMessage(ui, MessageCode::WrongTime);
        return false;
    }
    time = *typed;
    return true;
}

// Asks again as long as parseSubscriberDesignation returns true. An empty answer goes through the
// same call, so that function decides what no input means.
void askSubscriber(Program& p) {
    bool repeat = true;
    while (repeat) {
        const std::string answer =
            inputText(p.ui, "", cp437("Teiln. (nn, MOD, Fax oder AB), Gr1..Gr3 oder Projekt Pxx"));
        // The whole answer when it is a name; else its first characters, which always counted.
        std::string text = upperCaseGerman(answer);
        // If no code is named GR12, the answer gr12 is cut to GR1 before it is parsed, while a
        // known longer name stays whole. The min keeps resize from growing a shorter answer with
        // NUL characters.
        if (subscriberCodeNamed(p.subscribers, text) == 0)
            text.resize(std::min(text.size(), DESIGNATION_LENGTH));
        repeat =
            parseSubscriberDesignation(p.reporter, p.subscribers, text, p.filters.subscriberFilter);
    }
}

// Carries out one menu key; false when the menu is to be left.
bool handleKey(Program& p, const MenuKey& key) {
    FilterSettings& f = p.filters;
    Ui& ui = p.ui;
    // Extended keys carry scan codes, which may have the same number as a letter, so they are
    // dealt with before the switch and never reach it.
    if (key.extended) {
        if (key.code == SCAN_DEL) {
            f.fromDateActive = f.toDateActive = f.fromTimeActive = f.toTimeActive = false;
            p.config.configChanged = true;
        }
        if (key.code == SCAN_F1) showFilterHelp(ui);
        return true;
    }
    TypedDate date;
    TypedTime time;
    switch (key.code) {
        case 'D':
            // The filter goes off before the question. An empty answer is therefore the way to
            // switch it off, and a wrong date leaves it off too instead of bringing back the old
            // one; the old day, month and year stay stored but inactive. The other date and time
            // cases work the same way.
            f.fromDateActive = false;
            p.config.configChanged = true;
            if (askDate(ui, "Bitte Startdatum oder nichts eingeben", date)) {
                f.fromDay = date.day, f.fromMonth = date.month, f.fromYear = date.year;
                f.fromDateActive = true;
            }
            break;
        case KEY_CTRL_D:
            f.toDateActive = false;
            if (askDate(ui, "Bitte Enddatum oder nichts eingeben", date)) {
                f.toDay = date.day, f.toMonth = date.month, f.toYear = date.year;
                f.toDateActive = true;
            }
            break;
        case 'Z':
            f.fromTimeActive = false;
            if (askTime(ui, "Bitte StartZeit oder nichts eingeben", time)) {
                f.fromHour = time.hour, f.fromMinute = time.minute;
                f.fromTimeActive = true;
            }
            break;
        case KEY_CTRL_Z:
            f.toTimeActive = false;
            if (askTime(ui, "Bitte EndZeit oder nichts eingeben", time)) {
                f.toHour = time.hour, f.toMinute = time.minute;
                f.toTimeActive = true;
            }
            break;
        case 'T':
            askSubscriber(p);
            p.config.configChanged = true;
            break;
        case 'G':
            f.filterOutgoing = !f.filterOutgoing;
            break;
        case 'K':
            f.filterIncoming = !f.filterIncoming;
            break;
        case 'V':
            f.filterTransferred = !f.filterTransferred;
            break;
        case 'M':
            f.filterMemory = !f.filterMemory;
            break;
        case 'S':
            f.fromDateActive = f.toDateActive = f.fromTimeActive = f.toTimeActive = false;
            p.config.configChanged = true;
            break;
        case KEY_ENTER:
            return false;
        default:
            break;
    }
    return true;
}

}  // namespace

void runFilterMenu(Program& p) {
    Ui& ui = p.ui;
    openWindow(ui,
               {.foreground = MENU_TEXT_COLOUR,
                .background = MENU_BACKGROUND,
                .left = 20,
                .top = 5,
                .right = 60,
                .bottom = 21},
               FRAME_DISSOLVE, cp437("Filter - Menü"));
    bool open = true;
    while (open) {
        const Menu menu = filterMenu(p);
        setTextColour(ui.screen, MENU_TEXT_COLOUR);
        clearWindow(ui.screen);
        drawMenu(ui, menu);
        open = handleKey(p, waitForMenuChoice(ui, menu, KEY_ENTER));
    }
    // The bounds follow from the fields changed in the menu, so they have to be renewed before
    // rebuildListView applies the filters.
    computeFilterBounds(p.filters);
    closeWindow(ui);
    rebuildListView(p);
}

}  // namespace rz
