/*
 * Shows the two pages of settings and changes the record as keys arrive. Each pass of the loop
 * builds the rows afresh from the record, waits for a choice and hands its key to the handler of
 * the current page. Some settings also update a live copy at once, such as sound, window animation
 * and the printer device. Port changes are merely noted and put into effect after the window has
 * closed, through the hooks of the context.
 */
#include "config/config_menu.h"

#include <optional>
#include <string>
#include <utility>

#include "base/german_text.h"
#include "base/message_code.h"
#include "base/number_input.h"
#include "base/text_format.h"
#include "charges/subscriber_designation.h"
#include "config/colour_setup.h"
#include "platform/cp437.h"
#include "ui/error_catalog.h"
#include "ui/input_window.h"
#include "ui/key_codes.h"
#include "ui/key_input.h"
#include "ui/menu_rows.h"
#include "ui/message_window.h"
#include "ui/mouse_layer.h"
#include "ui/ui.h"
#include "ui/ui_reporter.h"
#include "ui/window.h"

namespace rz {

namespace {

constexpr int MENU_LEFT = 14, MENU_TOP = 4, MENU_RIGHT = 66, MENU_BOTTOM = 23;
constexpr int FIRST_CLICK_COLUMN = 14, LAST_CLICK_COLUMN = 63;
constexpr int WINDOW_TEXT = 0, WINDOW_BACKGROUND = 15;
constexpr int DEFAULT_PAGE_LINES = 60;
constexpr int GROUP_PROPOSAL_LENGTH = 76;
constexpr size_t MEMBER_WORD_LENGTH = 10;
constexpr size_t MEMBER_NAME_LENGTH = 6;
constexpr std::uint16_t FIRMWARE_1_BAUD = 9600;

// Tells real COM ports from the other receive settings, TSR and offline, which have no interrupt
// line or baud rate to set.
bool isComPort(std::uint8_t port) {
    return port >= 1 && port <= 4;
}

std::string onOff(std::uint8_t flag) {
    return flag ? "ein" : "aus";
}

std::string portText(std::uint8_t port) {
    if (port == RECEIVE_TSR) return "TSR";
    if (isComPort(port)) return "COM" + std::to_string(port) + " ";
    return "offline";
}

std::string irqText(const ConfigRecord& r) {
    if (!isComPort(r.receivePort)) return "---";
    std::string text = " " + std::to_string(r.comIrq) + " ";
    if ((r.receivePort == 1 && r.comIrq == 4) || (r.receivePort == 2 && r.comIrq == 3))
        text += " (Regel)";
    return text;
}

std::string printerText(std::uint8_t printerPort) {
    if (printerPort == 3) return "RIREZOR.PRN";
    return "LPT" + std::to_string(printerPort);
}

// The label is given in UTF-8 and converted here, so callers must not convert it themselves. The
// value is passed on unchanged.
MenuRow item(int line, char key, std::string_view utf8Label, std::string value) {
    return menuSetting(line, static_cast<std::uint8_t>(key), cp437(utf8Label), std::move(value),
                       false);
}

// Each key given here needs its case in handlePage1Key. A row without one could be chosen but
// would do nothing except mark the configuration as changed.
std::vector<MenuRow> page1Rows(const ConfigRecord& r) {
    return {
        item(2, 'Z', "    [Z] - Rufnummernzuordnung      : ", onOff(r.numberAssignment)),
        item(4, 'X', "    [X] - Maus-Empfindlichkeit     : ", std::to_string(r.mouseSensitivity)),
        item(5, 'S', "    [S] - Sound                    : ", onOff(r.soundOn)),
        item(7, 'P', "    [P] - COM-Port zur TK-Anlage   : ", portText(r.receivePort)),
        item(8, 'I', "    [I] - IRQ des COM-Ports        : ", irqText(r)),
        item(9, 'B',
             "    [B] - Baud-Rate des COM-Ports  : ", " " + std::to_string(r.baudRate) + " "),
        item(10, 'D', "    [D] - Drucker-Port             : ", printerText(r.printerPort)),
        item(11, 'L', "    [L] - Drucker-Zeilenzahl       : ", intText(r.printerPageLines, 3)),
        item(13, 'V', "    [V] - Video-Mode               : ", r.videoHiRes ? "Hi-Res" : "Lo-Res"),
        menuItem(14, '.', "    [.] - Farbgebung..."),
        item(16, 'C', "    [C] - CPU-Typ (ab 386 fast)    : ", r.cpuFast ? "fast" : "slow"),
    };
}

std::vector<MenuRow> page2Rows(const ConfigMenuContext& c) {
    const ConfigRecord& r = c.config.record;
    std::vector<MenuRow> rows{
        item(2, 'W', "    [W] - Währung                  : ", r.currencySymbol),
        item(3, 'E',
             "    [E] - Kosten pro Einheit ...   : ", fixedText(decodeReal48(r.unitCost), 4, 3)),
    };
    for (int g = 1; g <= GROUP_COUNT; ++g) {
        std::string members;
        // A 0 is an empty slot and is left out of the shown list.
        for (std::uint8_t m : c.groups.members[g - 1])
            if (m != 0) members += c.subscribers.codes[m].name + " ";
        // Eight names of five characters would run past the window's edge.
        const std::string label = "    [" + std::to_string(g) + "]. Gruppe : ";
        // The window is 66 - 14 + 1 = 53 columns wide and the label takes 18, which leaves 35 for
        // the names. Eight names of five characters, each with its blank, would need 48.
        rows.push_back(item(5 + g, static_cast<char>('0' + g), label,
                            members.substr(0, MENU_RIGHT - MENU_LEFT + 1 - label.size())));
    }
    // Any value other than the two known protocols is shown as "AUS".
    const bool protocolOn =
        r.receiveProtocol == PROTOCOL_DBASE || r.receiveProtocol == PROTOCOL_TEXT;
    rows.push_back(item(10, 'T', "    [T] - Anlagentyp.............. : ", c.config.pbxDisplayName));
    rows.push_back(item(11, 'V', "    [V] - Firmware-Version........ : ",
                        std::to_string(r.firmwareVersion) + ".xx"));
    rows.push_back(menuSetting(13, 'P', cp437("    [P] - Empfangsprotokoll....... : "),
                               !protocolOn                           ? "AUS"
                               : r.receiveProtocol == PROTOCOL_DBASE ? "dBase"
                                                                     : "Text",
                               protocolOn));
    rows.push_back(item(
        15, 'K', "    [K] - Rufnummern kürzen um n Ziffern : ", std::to_string(r.shortenDigits)));
    return rows;
}

Menu configMenu(const ConfigMenuContext& c, int page) {
    Menu menu{FIRST_CLICK_COLUMN,
              LAST_CLICK_COLUMN,
              WINDOW_TEXT,
              WINDOW_TEXT,
              c.activeValueColour,
              false,
              page == 1 ? page1Rows(c.config.record) : page2Rows(c)};
    menu.rows.push_back(menuText(18, cp437("          Bitte Einstellungen ändern.")));
    menu.rows.push_back(menuItem(19, KEY_ENTER, cp437("          Zurück mit ") + ENTER_SYMBOL));
    // The key of this row is the one that leads to the other page: "+" on page 1 and "-" on page
    // 2.
    menu.rows.push_back(
        menuItem(20, page == 1 ? '+' : '-',
                 " Seite " + std::to_string(page) + "                                  PgUp/PgDn"));
    return menu;
}

// The answer of the input window; empty on Esc, which leaves every setting as it is.
std::optional<std::string> ask(Ui& ui, const std::string& proposal, std::string_view utf8Prompt) {
    InputAnswer answer = askInput(ui, proposal, cp437(utf8Prompt));
    // Escape has to stay distinct from an empty answer, because the editors treat an empty text as
    // input and may change the setting.
    if (answer.escaped) return std::nullopt;
    return std::move(answer.text);
}

// A number goes into the record and takes effect at once. Any other answer, such as the proposed
// "XX" left as it is, stores 0 without a call to setMouseSpeed.
void editMouseSensitivity(Ui& ui, ConfigRecord& r) {
    const auto answer = ask(ui, "XX", "Eingabe der Maus-Empfindlichkeit");
    if (!answer) return;
    int value = 0;
    if (readWholeNumber(numberField(*answer, 2), value)) {
        r.mouseSensitivity = static_cast<std::uint8_t>(value);
        setMouseSpeed(ui, value, value);
    } else {
        r.mouseSensitivity = 0;
    }
}

void editPageLines(Ui& ui, ConfigRecord& r) {
    const auto answer =
        ask(ui, std::to_string(r.printerPageLines), "Seitenlänge Ihres Druckers einstellen");
    if (!answer) return;
    int value = 0;
    if (readWholeNumber(numberField(*answer, 2), value)) {
        r.printerPageLines = static_cast<std::uint8_t>(value);
    } else {
        showMessage(ui, MessageCode::WrongInput);
        // A wrong answer replaces the old setting with 60 lines; it does not keep it.
        r.printerPageLines = DEFAULT_PAGE_LINES;
    }
}

// The new video mode is just stored in the record, so the user is told that nothing will change
// before the next start. The text replaces the menu in the same window, and the menu loop draws
// the menu again afterwards.
void showVideoModeNotice(Ui& ui) {
    clearWindow(ui.screen);
    writeCentredLine(ui, cp437("Diese Einstellung wird erst beim"));
    writeCentredLine(ui, cp437("nächsten Programmaufruf wirksam."));
    writeLine(ui.screen, "");
    writeLine(ui.screen, "");
    writeCentredLine(ui, cp437("Weiter mit beliebiger Taste..."));
    waitForKey(ui, 15);
}

void editCurrency(Ui& ui, ConfigRecord& r) {
    const auto answer = ask(ui, r.currencySymbol, "Bitte Währungssymbol eingeben");
    if (!answer) return;
    // "EUR" (in any case) and a typed "€" are the euro; any other answer its first two characters.
    if (upperCaseGerman(removeBlanks(*answer)) == "EUR") {
        r.currencySymbol = EURO_SYMBOL;
        return;
    }
    std::string symbol = answer->substr(0, 2);
    if (symbol.empty()) symbol = EURO_SYMBOL;
    // A single character gets a blank to fill two places: "F" becomes "F ", while "DM" stays as it
    // is.
    if (symbol.size() == 1) symbol += ' ';
    r.currencySymbol = symbol;
}

void editUnitCost(Ui& ui, ConfigRecord& r) {
    // The cost is formatted to a fixed width, so the blanks are removed before it is offered for
    // editing.
    const std::string proposal = removeBlanks(fixedText(decodeReal48(r.unitCost), 6, 3));
    const auto answer = ask(ui, proposal, "Bitte Preis pro Einheit eingeben");
    if (!answer) return;
    double value = 0;
    if (!readRealNumber(*answer, value)) {
        showMessage(ui, MessageCode::WrongInput);
        // After the message the cost is set to NEW_UNIT_COST; the previous cost is not kept.
        value = NEW_UNIT_COST;
    }
    r.unitCost = encodeReal48(value);
}

// 0..9; a wrong answer keeps the setting, so that a slip never shows whole numbers on bills.
void editShortenDigits(Ui& ui, ConfigRecord& r) {
    const auto answer = ask(ui, std::to_string(r.shortenDigits),
                            "Rufnummern kürzen um n Ziffern (0 = aus, 1 bis 9)");
    if (!answer) return;
    int value = 0;
    if (readWholeNumber(*answer, value) && value <= MAX_SHORTENED_DIGITS)
        r.shortenDigits = static_cast<std::uint8_t>(value);
    else
        showMessage(ui, MessageCode::WrongInput);
}

// The next word of a group answer: the text before the first blank, which goes with it.
std::string takeWord(std::string& rest) {
    // Without a blank, find gives npos: the whole text becomes the word and the rest becomes
    // empty, so further calls return empty words. Two blanks in a row also give an empty word,
    // because just one blank is removed each time.
    const size_t blank = rest.find(' ');
    std::string word = rest.substr(0, blank);
    rest = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
    return word;
}

// Reads the answer word by word into the eight slots of group g, which must be 1 to 3. After
// Escape nothing has changed; otherwise all slots are written again, and words after the eighth
// are ignored.
void editGroup(Ui& ui, ConfigMenuContext& c, int g) {
    auto& slots = c.groups.members[g - 1];
    std::string proposal;
    for (std::uint8_t m : slots) proposal += c.subscribers.codes[m].name + " ";
    const auto answer = ask(ui, proposal.substr(0, GROUP_PROPOSAL_LENGTH),
                            "Bitte bis zu acht Teilnehmer für Gruppe eingeben");
    if (!answer) return;
    // The filter is reset first and set to g once a member is accepted. The list therefore shows
    // the edited group, but does not filter by a group that ended up empty.
    c.filters.subscriberFilter = 0;
    std::string rest = answer->substr(0, GROUP_PROPOSAL_LENGTH);
    for (std::uint8_t& slot : slots) {
        const std::string word = upperCaseGerman(takeWord(rest).substr(0, MEMBER_WORD_LENGTH))
                                     .substr(0, MEMBER_NAME_LENGTH);
        // The slot is cleared before the word is examined, so every early continue leaves it
        // empty. Slots are not moved together: if the second of three words is refused, the result
        // is first, 0, third.
        slot = 0;
        if (word.empty()) continue;
        std::uint8_t value = 0;
        UiReporter reporter(ui);
        // A true result means that the word was not accepted, and the slot stays 0.
        if (parseSubscriberDesignation(reporter, c.subscribers, word, value)) continue;
        // Codes from 10 up become members. Codes 1 to 3 are groups and are refused with a message,
        // and the codes between are dropped without one.
        if (value >= FIRST_EXTENSION) {
            slot = value;
            c.filters.subscriberFilter = static_cast<std::uint8_t>(g);
        } else if (value >= 1 && value <= GROUP_COUNT) {
            showMessage(ui, MessageCode::GroupsInGroups);
        }
    }
    // The list is rebuilt here and not on leaving the menu, where just the unit cost and the
    // currency are compared.
    if (c.hooks.rebuildView) c.hooks.rebuildView(ui);
}

void cyclePbxModel(ConfigState& config) {
    ConfigRecord& r = config.record;
    r.pbxModel = static_cast<std::uint8_t>((r.pbxModel + 1) % 4);
    // The shown name is derived from the model number and has to be renewed with it. The number
    // runs from 0 to 3 and then starts again.
    config.pbxDisplayName = pbxDisplayName(r.pbxModel);
}

// Page 1 keys; returns true when the port, interrupt line or speed changed.
bool handlePage1Key(Ui& ui, ConfigMenuContext& c, std::uint8_t key) {
    ConfigRecord& r = c.config.record;
    switch (key) {
        case 'Z':
            r.numberAssignment = !r.numberAssignment;
            break;
        case 'X':
            editMouseSensitivity(ui, r);
            break;
        case 'S':
            r.soundOn = !r.soundOn;
            // The record holds the setting to be saved and ui.settings the one in use, so both are
            // changed together.
            ui.settings.soundOn = r.soundOn != 0;
            break;
        case 'P':
            r.receivePort = nextReceivePort(r.receivePort, c.hooks.portPresent);
            // COM1 and COM2 get their usual interrupt line with the port. For COM3 and COM4 the
            // line stays as it was and can be chosen with I.
            if (r.receivePort == 1) r.comIrq = 4;
            if (r.receivePort == 2) r.comIrq = 3;
            return true;
        case 'I':
            // Without a COM port the key has no effect and the function returns false, so no
            // restart of the port is asked for.
            if (!isComPort(r.receivePort)) break;
            r.comIrq = nextComIrq(r.comIrq);
            return true;
        case 'B':
            if (!isComPort(r.receivePort)) break;
            r.baudRate = nextBaudRate(r.baudRate);
            return true;
        case 'D':
            r.printerPort = static_cast<std::uint8_t>(r.printerPort == 1   ? 2
                                                      : r.printerPort == 2 ? 3
                                                                           : 1);
            // The device name follows from the port number and must be renewed after each change.
            c.config.printerDevice = printerDeviceName(r.printerPort);
            break;
        case 'L':
            editPageLines(ui, r);
            break;
        case 'V':
            r.videoHiRes = !r.videoHiRes;
            showVideoModeNotice(ui);
            break;
        case '.':
            runColourSetup(ui, c.config);
            break;
        case 'C':
            r.cpuFast = !r.cpuFast;
            ui.settings.windowAnimation = r.cpuFast;
            break;
        default:
            break;
    }
    return false;
}

void handlePage2Key(Ui& ui, ConfigMenuContext& c, std::uint8_t key) {
    ConfigRecord& r = c.config.record;
    switch (key) {
        case 'W':
            editCurrency(ui, r);
            break;
        case 'E':
            editUnitCost(ui, r);
            break;
        case '1':
        case '2':
        case '3':
            // The digit's character code less that of "0" gives the group number, so "2" becomes
            // 2.
            editGroup(ui, c, key - '0');
            break;
        case 'T':
            cyclePbxModel(c.config);
            break;
        case 'V':
            // Changes between 1 and 2; any other stored value becomes 2.
            r.firmwareVersion = r.firmwareVersion == 1 ? 2 : r.firmwareVersion == 2 ? 1 : 2;
            break;
        case 'P':
            r.receiveProtocol =
                static_cast<std::uint8_t>(r.receiveProtocol == PROTOCOL_OFF     ? PROTOCOL_DBASE
                                          : r.receiveProtocol == PROTOCOL_DBASE ? PROTOCOL_TEXT
                                                                                : PROTOCOL_OFF);
            break;
        case 'K':
            editShortenDigits(ui, r);
            break;
        default:
            break;
    }
}

void applyPortSettings(Ui& ui, ConfigMenuContext& c) {
    ConfigState& config = c.config;
    ConfigRecord& r = config.record;
    // Firmware 1 overrides the chosen speed. This comes before the PortChange is filled, so that
    // the record and the port get the same value.
    if (r.firmwareVersion == 1) r.baudRate = FIRMWARE_1_BAUD;
    PortChange change;
    // The old port and line come from the values in effect, because the key presses have already
    // overwritten the record. They must be read before the two InEffect assignments below.
    change.oldPort = isComPort(config.receivePortInEffect) ? config.receivePortInEffect : 0;
    change.oldIrq = config.comIrqInEffect;
    config.receivePortInEffect = r.receivePort;
    config.comIrqInEffect = r.comIrq;
    change.newPort = isComPort(r.receivePort) ? r.receivePort : 0;
    change.newIrq = r.comIrq;
    change.baudRate = r.baudRate;
    // From COM2 to TSR the old port is 2 and the new one 0, so the hook is called to remove COM2.
    // From TSR to offline both are 0 and there is nothing to do.
    if (c.hooks.restartPort && (change.oldPort != 0 || change.newPort != 0))
        c.hooks.restartPort(ui, change);
}

}  // namespace

// The search starts after the current port, and absent ports are skipped. With COM1 and COM3
// present, repeated presses go from TSR to COM1, COM3, offline and back to TSR. If the portPresent
// hook is not set, no port counts as present.
std::uint8_t nextReceivePort(std::uint8_t port, const std::function<bool(int)>& portPresent) {
    if (port > 4) return RECEIVE_TSR;
    for (int next = port + 1; next <= 4; ++next)
        if (portPresent && portPresent(next)) return static_cast<std::uint8_t>(next);
    return RECEIVE_OFFLINE;
}

std::uint8_t nextComIrq(std::uint8_t irq) {
    static const std::uint8_t RING[] = {3, 4, 5, 7, 9, 10, 11, 12, 15};
    // sizeof gives the number of elements here because each one is a single byte; a wider element
    // type would need a division.
    constexpr int COUNT = sizeof RING;
    for (int i = 0; i < COUNT; ++i)
        if (RING[i] == irq) return RING[(i + 1) % COUNT];
    return 9;
}

std::uint16_t nextBaudRate(std::uint16_t baudRate) {
    switch (baudRate) {
        case 2400:
            return 4800;
        case 4800:
            return 9600;
        case 9600:
            return 2400;
        default:
            return 9600;
    }
}

void openConfigurationMenu(Ui& ui, ConfigMenuContext& c) {
    ConfigState& config = c.config;
    config.configMenuPending = false;
    // The old cost and currency are kept to be compared on leaving. A value that was changed and
    // then changed back causes no rebuild.
    const Real48 unitCostBefore = config.record.unitCost;
    const std::string currencyBefore = config.record.currencySymbol;
    bool portSettingsTouched = false;
    int page = 1;

    openWindow(ui,
               {.foreground = WINDOW_TEXT,
                .background = WINDOW_BACKGROUND,
                .left = MENU_LEFT,
                .top = MENU_TOP,
                .right = MENU_RIGHT,
                .bottom = MENU_BOTTOM},
               FRAME_GROW, "Konfiguration");
    for (;;) {
        // Rows and values are built again on each pass, since the last key may have changed the
        // record or the page.
        const Menu menu = configMenu(c, page);
        // The colours are set again each time because the colour set-up draws in this same window
        // and leaves its own colours behind.
        setTextColour(ui.screen, WINDOW_TEXT);
        setBackgroundColour(ui.screen, WINDOW_BACKGROUND);
        clearWindow(ui.screen);
        drawMenu(ui, menu);
        const MenuKey input = waitForMenuChoice(ui, menu, KEY_ENTER);
        if (input.is(static_cast<char>(KEY_ENTER))) break;
        const bool pageDown = input.is('+') || input.isExtended(SCAN_PGDN);
        const bool pageUp = input.is('-') || input.isExtended(SCAN_PGUP);
        if (page == 1 && pageDown) page = 2;
        if (page == 2 && pageUp) page = 1;
        // Paging and other extended keys end here, so they neither mark the configuration as
        // changed nor reach a page handler.
        if (input.extended || input.is('+') || input.is('-')) continue;
        config.configChanged = true;
        if (page == 1)
            portSettingsTouched |= handlePage1Key(ui, c, input.code);
        else
            handlePage2Key(ui, c, input.code);
    }
    // The window is closed before the hooks run, because they draw on the screen beneath it.
    closeWindow(ui);

    if (c.hooks.redrawTitleAndHeader) c.hooks.redrawTitleAndHeader(ui);
    // The port is restarted once, with the final choice, and not for every step while the user
    // cycles through ports, lines or speeds.
    if (portSettingsTouched) applyPortSettings(ui, c);
    if ((config.record.unitCost != unitCostBefore ||
         config.record.currencySymbol != currencyBefore) &&
        c.hooks.rebuildView)
        c.hooks.rebuildView(ui);
}

}  // namespace rz
