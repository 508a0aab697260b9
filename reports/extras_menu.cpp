/*
 * Runs the extras menu and its two sub-menus in one window, whose content each menu clears and
 * draws again. The arguments of openExtrasMenu are bundled in an Extras, from which the menus take
 * their data and the tests that grey their items. A sub-menu returns true to close the whole menu
 * and false to go back to the main one. The hooks lead to work outside this folder and may be
 * unset; rebuildView runs last, after the window has closed.
 */
#include "reports/extras_menu.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/message_code.h"
#include "directory/directory_save_window.h"
#include "directory/speed_dial_file.h"
#include "platform/cp437.h"
#include "reports/charge_export.h"
#include "reports/directory_export.h"
#include "reports/distribution.h"
#include "reports/export_frame.h"
#include "reports/report_export.h"
#include "ui/error_catalog.h"
#include "ui/help_screens.h"
#include "ui/key_codes.h"
#include "ui/menu_rows.h"
#include "ui/message_window.h"
#include "ui/mouse_layer.h"
#include "ui/ui.h"

namespace rz {

namespace {

constexpr int TEXT_COLOUR = 0;
// Colour alone does not bar an item, so the code behind such an item tests its condition again
// when the key comes.
constexpr int UNAVAILABLE_COLOUR = 2;  // items whose preconditions are not met
// Left presses count in these text columns (from 0).
constexpr int CLICK_FIRST_COLUMN = 15;
constexpr int CLICK_LAST_COLUMN = 60;

constexpr int FIRMWARE_WITH_DOWNLOAD = 1;
constexpr int FIRMWARE_WITHOUT_DOWNLOAD = 2;

// A key, upper-cased, or a press: left on a menu row as that row's key, right as Enter. Esc
// counts as Enter.
MenuKey waitForExtrasKey(Ui& ui, const Menu& menu) {
    // Esc is turned into Enter here, so each menu needs just one case for leaving.
    const MenuKey key = waitForMenuChoice(ui, menu, KEY_ENTER);
    return key.is(static_cast<char>(KEY_ESC)) ? MenuKey{KEY_ENTER} : key;
}

// One of the three menus of this window: its rows and the end they all share, from endLine.
Menu extrasMenu(std::vector<MenuRow> rows, int endLine, bool greyKeyMarkOnly) {
    // The closing text takes endLine and the Enter row the line below: 14 in the main menu gives
    // rows 14 and 15. Callers must keep their own rows above endLine.
    rows.push_back(menuText(endLine, "        Bitte Auswahl treffen."));
    rows.push_back(menuItem(endLine + 1, KEY_ENTER, cp437("        Zurück mit ") + ENTER_SYMBOL));
    return Menu{CLICK_FIRST_COLUMN, CLICK_LAST_COLUMN, TEXT_COLOUR,    UNAVAILABLE_COLOUR,
                TEXT_COLOUR,        greyKeyMarkOnly,   std::move(rows)};
}

// Holds references only, so it must not outlive the arguments of openExtrasMenu. The directory can
// be changed even through a const Extras.
struct Extras {
    Ui& ui;
    const EntryStore& store;
    const FilterSettings& filters;
    const SubscriberTable& subscribers;
    const CostSettings& costs;
    SpeedDialDirectory& directory;
    const ConfigState& config;
    const ExtrasMenuHooks& hooks;

    bool comPortInEffect() const {
        // A range test, which relies on the codes from RECEIVE_COM1 to RECEIVE_COM4 being
        // consecutive.
        return config.receivePortInEffect >= RECEIVE_COM1 &&
               config.receivePortInEffect <= RECEIVE_COM4;
    }
    // Asks the PBX check (which may ask the user) only while a COM port is in effect.
    bool pbxReady() const {
        // The order matters: the port is tested first so that the hook, which may ask the user, is
        // not called without a COM port. An unset hook counts as no PBX.
        return comPortInEffect() && hooks.checkPbxPresent && hooks.checkPbxPresent();
    }
    bool partOnePresent() const { return (directory.directoryParts & PART_ONE) != 0; }
    ChargeExportSources chargeSources() const {
        return {store, subscribers, costs, config.record, directory};
    }
    bool report(ReportOutput output) const {
        return exportReport(ui, {subscribers, costs, config.record, directory}, store, filters,
                            output);
    }
};

// Built anew for every turn of the main loop, so the colours of A and K follow the present state.
// Building it calls pbxReady, which means the PBX check can run each time the menu is drawn.
Menu mainMenu(const Extras& x) {
    return extrasMenu(
        {
            menuItem(2, 'E', cp437("  [E] - Export der Gebührendaten ...")),
            menuItem(4, 'Z', cp437("  [Z] - Verteilung der Gebühren über Tarifzeiten")),
            menuItem(6, 'T', cp437("  [T] - Aufteilung der Gebühren auf Teilnehmer")),
            menuItem(8, 'A', cp437("  [A] - Ausgleichsbuchung einfügen"), x.pbxReady()),
            menuItem(10, 'K', cp437("  [K] - Kurzwahlverzeichnis ..."), x.partOnePresent()),
        },
        14, true);
}

Menu dataExportMenu() {
    return extrasMenu(
        {
            menuCentred(2, "D a t e n e x p o r t"),
            menuItem(4, 'D', "  [D] - Export nach dBase"),
            menuItem(6, '1', "  [1] - Export in Text-Datei (Trenner = ; )"),
            menuItem(8, '2', "  [2] - Export in Text-Datei (Trenner = TAB )"),
            menuItem(10, 'H', "  [H] - Bericht mit Diagrammen (HTML)"),
            menuItem(12, 'X', cp437("  [X] - Arbeitsmappe für Tabellenkalkulation")),
            menuItem(14, 'C', cp437("  [C] - CSV-Datei für andere Programme")),
        },
        16, false);
}

// True when an export ran to its end, which closes the extras menu.
bool runDataExportMenu(const Extras& x) {
    const Menu menu = dataExportMenu();
    clearWindow(x.ui.screen);
    drawMenu(x.ui, menu);
    for (;;) {
        const MenuKey key = waitForExtrasKey(x.ui, menu);
        // For an extended key, code holds a scan code; it is skipped so that the switch does not
        // take it for a character with the same number.
        if (key.extended) continue;
        switch (key.code) {
            case 'D':
                return exportChargesDbf(x.ui, x.chargeSources());
            case '1':
                return exportChargesText(x.ui, x.chargeSources(), EXPORT_SEMICOLON);
            case '2':
                return exportChargesText(x.ui, x.chargeSources(), EXPORT_TAB);
            case 'H':
                return x.report(ReportOutput::Html);
            case 'X':
                return x.report(ReportOutput::Workbook);
            case 'C':
                return x.report(ReportOutput::Csv);
            // Leaves the sub-menu only: the false makes the caller draw the main menu again.
            case KEY_ENTER:
                return false;
            default:
                break;
        }
    }
}

Menu speedDialMenu(const Extras& x) {
    // pbxReady stands first, so the firmware version is compared only once the PBX check has
    // succeeded.
    const bool downloadOffered =
        x.pbxReady() && x.config.record.firmwareVersion != FIRMWARE_WITHOUT_DOWNLOAD;
    return extrasMenu(
        {
            menuCentred(2, "K u r z w a h l"),
            menuItem(4, 'E', "  [E] - Export nach dBase"),
            menuItem(6, '1', "  [1] - Export in Text-Datei (Trenner = ; )"),
            menuItem(7, '2', "  [2] - Export in Text-Datei (Trenner = TAB )"),
            menuItem(9, 'C', cp437("  [C] - Export nach *.TLB für Version 2.0")),
            menuItem(10, 'D', "  [D] - Download in die Anlage", downloadOffered),
            menuItem(12, 'S', "  [S] - Speichern der Kurzwahl auf Disk"),
        },
        14, false);
}

void downloadIntoPbx(const Extras& x) {
    const int firmware = x.config.record.firmwareVersion;
    // Checks the PBX once more at the moment of the choice, since it may have changed after the
    // menu was drawn.
    if (x.pbxReady() && firmware == FIRMWARE_WITH_DOWNLOAD) {
        if (x.hooks.downloadSpeedDial) x.hooks.downloadSpeedDial();
    } else {
        // The firmware decides the message: version 2 shows NotAdapted even when no COM port is in
        // effect, while version 1 with no PBX ready shows ComPortNeeded.
        showMessage(x.ui, firmware == FIRMWARE_WITHOUT_DOWNLOAD ? MessageCode::NotAdapted
                                                                : MessageCode::ComPortNeeded);
    }
}

// True when an export ran to its end, which closes the extras menu.
bool runSpeedDialMenu(const Extras& x) {
    clearWindow(x.ui.screen);
    // Built once, before the loop, so the PBX check behind the download item does not run again
    // for each key. As that check may ask the user, it comes before the menu is drawn.
    const Menu menu = speedDialMenu(x);
    drawMenu(x.ui, menu);
    for (;;) {
        const MenuKey key = waitForExtrasKey(x.ui, menu);
        if (key.extended) continue;
        switch (key.code) {
            case 'E':
                return exportDirectoryDbf(x.ui, x.directory);
            case '1':
                return exportDirectoryText(x.ui, x.directory, EXPORT_SEMICOLON);
            case '2':
                return exportDirectoryText(x.ui, x.directory, EXPORT_TAB);
            case 'C':
                return exportPhoneBook(x.ui, x.directory);
            case 'D':
                // Download and save go back to the main menu whatever their outcome; the exports
                // above pass on their own result instead.
                downloadIntoPbx(x);
                return false;
            case 'S':
                saveDirectory(x.ui, x.directory, x.config.record.pbxModel);
                return false;
            case KEY_ENTER:
                return false;
            default:
                break;
        }
    }
}

}  // namespace

void openExtrasMenu(Ui& ui, const EntryStore& store, const FilterSettings& filters,
                    const SubscriberTable& subscribers, const CostSettings& costs,
                    SpeedDialDirectory& directory, const ConfigState& config,
                    const ExtrasMenuHooks& hooks) {
    const Extras x{ui, store, filters, subscribers, costs, directory, config, hooks};
    openWindow(ui,
               {.foreground = TEXT_COLOUR,
                .background = 15,
                .left = 15,
                .top = 4,
                .right = 65,
                .bottom = 20},
               FRAME_DISSOLVE, cp437("Extras - Menü"));
    bool open = true;
    while (open) {
        // Whatever ran in the last turn, such as a sub-menu in this same window, may have left
        // other text here, so each turn starts from an empty window.
        clearWindow(ui.screen);
        const Menu menu = mainMenu(x);
        drawMenu(ui, menu);
        const MenuKey key = waitForExtrasKey(ui, menu);
        // F1 is the one extended key with an effect. After it, as after an ignored key, the menu
        // is drawn again.
        if (key.extended) {
            if (key.code == SCAN_F1) showExtrasHelp(ui);
            continue;
        }
        switch (key.code) {
            case KEY_ENTER:
                open = false;
                break;
            case 'E':
                // A true result means an export ran to its end, hence the negation; leaving the
                // sub-menu with Enter gives false and keeps the loop going.
                open = !runDataExportMenu(x);
                break;
            case 'Z':
                showTariffDistribution(ui, store, costs.currencySymbol);
                break;
            case 'T':
                showSubscriberDistribution(ui, store, subscribers, costs.currencySymbol);
                break;
            case 'A':
                // Calls the PBX check again instead of trusting the colour drawn earlier. Only a
                // successful check shows the help and closes the menu, which frees the way for the
                // booking at the telephone; otherwise the menu stays.
                if (x.pbxReady()) {
                    showCompensationHelp(ui);
                    open = false;
                } else {
                    showMessage(ui, MessageCode::ComPortNeeded);
                }
                break;
            case 'K':
                // The same test that greys the item, so a greyed K ends in the message and the
                // sub-menu can count on part one being present.
                if (x.partOnePresent())
                    open = !runSpeedDialMenu(x);
                else
                    showMessage(ui, MessageCode::NoSpeedDialData);
                break;
            default:
                break;
        }
    }
    // The window closes before the view is rebuilt. Every way out of the loop passes here, so the
    // filters are applied again even when nothing was exported.
    closeWindow(ui);
    if (hooks.rebuildView) hooks.rebuildView();
}

}  // namespace rz
