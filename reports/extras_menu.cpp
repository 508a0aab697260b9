#include "reports/extras_menu.h"

#include <cstdint>
#include <initializer_list>
#include <string>

#include "directory/speed_dial_file.h"
#include "platform/cp437.h"
#include "reports/charge_export.h"
#include "reports/directory_export.h"
#include "reports/distribution.h"
#include "reports/export_frame.h"
#include "ui/error_catalog.h"
#include "ui/help_screens.h"
#include "ui/key_codes.h"
#include "ui/menu_input.h"
#include "ui/message_window.h"
#include "ui/mouse_layer.h"
#include "ui/system_services.h"

namespace rz {

namespace {

constexpr int TEXT_COLOUR = 0;
constexpr int UNAVAILABLE_COLOUR = 2;  // items whose preconditions are not met
// Left presses count in these text columns (from 0).
constexpr int CLICK_FIRST_COLUMN = 15;
constexpr int CLICK_LAST_COLUMN = 60;

constexpr int MESSAGE_NO_SPEED_DIAL = 6;
constexpr int MESSAGE_NEEDS_COM_PORT = 17;
constexpr int MESSAGE_NOT_ADAPTED = 888;
constexpr int FIRMWARE_WITH_DOWNLOAD = 1;
constexpr int FIRMWARE_WITHOUT_DOWNLOAD = 2;

/// A left press on this screen row (from 0) acts as the key.
struct RowKey {
    int row;
    uint8_t key;
};

// A key, upper-cased, or a press: left on a menu row as that row's key, right as Enter. Esc
// counts as Enter.
MenuKey waitForExtrasKey(Ui& ui, std::initializer_list<RowKey> rows) {
    const MenuKey key = waitForMenuKey(
        ui,
        [&rows](int column, int row) -> uint8_t {
            if (column < CLICK_FIRST_COLUMN || column > CLICK_LAST_COLUMN) return 0;
            for (const RowKey& r : rows)
                if (r.row == row) return r.key;
            return 0;
        },
        KEY_ENTER);
    return key.is(static_cast<char>(KEY_ESC)) ? MenuKey{KEY_ENTER} : key;
}

struct Extras {
    Ui& ui;
    const EntryStore& store;
    const SubscriberTable& subscribers;
    const CostSettings& costs;
    SpeedDialDirectory& directory;
    const ConfigState& config;
    const ExtrasMenuHooks& hooks;

    bool comPortInEffect() const {
        return config.receivePortInEffect >= RECEIVE_COM1 &&
               config.receivePortInEffect <= RECEIVE_COM4;
    }
    // Asks the PBX check (which may ask the user) only while a COM port is in effect.
    bool pbxReady() const {
        return comPortInEffect() && hooks.checkPbxPresent && hooks.checkPbxPresent();
    }
    bool partOnePresent() const { return (directory.directoryParts & PART_ONE) != 0; }
    ChargeExportSources chargeSources() const {
        return {store, subscribers, costs, config.record, directory};
    }
};

void writeItem(Screen& s, std::string_view key, std::string_view rest, bool available) {
    writeText(s, "  ");
    if (!available) setTextColour(s, UNAVAILABLE_COLOUR);
    writeText(s, key);
    setTextColour(s, TEXT_COLOUR);
    writeLine(s, cp437(rest));
}

void writeMenuEnd(Screen& s) {
    writeLine(s, "        Bitte Auswahl treffen.");
    writeText(s, cp437("        Zurück mit ") + std::string(ENTER_SYMBOL));
}

void drawExtrasMenu(const Extras& x) {
    Screen& s = x.ui.screen;
    clearWindow(s);
    writeLine(s, "");
    writeLine(s, cp437("  [E] - Export der Gebührendaten ..."));
    writeLine(s, "");
    writeLine(s, cp437("  [Z] - Verteilung der Gebühren über Tarifzeiten"));
    writeLine(s, "");
    writeLine(s, cp437("  [T] - Aufteilung der Gebühren auf Teilnehmer"));
    writeLine(s, "");
    writeItem(s, "[A]", " - Ausgleichsbuchung einfügen", x.pbxReady());
    writeLine(s, "");
    writeItem(s, "[K]", " - Kurzwahlverzeichnis ...", x.partOnePresent());
    writeLine(s, "");
    writeLine(s, "");
    writeLine(s, "");
    writeMenuEnd(s);
}

void drawDataExportMenu(const Extras& x) {
    Screen& s = x.ui.screen;
    clearWindow(s);
    writeLine(s, "");
    writeCentredLine(x.ui, "D a t e n e x p o r t");
    writeLine(s, "");
    writeLine(s, "  [D] - Export nach dBase");
    writeLine(s, "");
    writeLine(s, "  [1] - Export in Text-Datei (Trenner = ; )");
    writeLine(s, "");
    writeLine(s, "  [2] - Export in Text-Datei (Trenner = TAB )");
    writeLine(s, "");
    writeLine(s, "");
    writeMenuEnd(s);
}

// True when an export ran to its end, which closes the extras menu.
bool runDataExportMenu(const Extras& x) {
    drawDataExportMenu(x);
    for (;;) {
        const MenuKey key =
            waitForExtrasKey(x.ui, {{6, 'D'}, {8, '1'}, {10, '2'}, {14, KEY_ENTER}});
        if (key.extended) continue;
        switch (key.code) {
            case 'D':
                return exportChargesDbf(x.ui, x.chargeSources());
            case '1':
                return exportChargesText(x.ui, x.chargeSources(), EXPORT_SEMICOLON);
            case '2':
                return exportChargesText(x.ui, x.chargeSources(), EXPORT_TAB);
            case KEY_ENTER:
                return false;
            default:
                break;
        }
    }
}

void drawSpeedDialMenu(const Extras& x) {
    Screen& s = x.ui.screen;
    clearWindow(s);
    writeLine(s, "");
    writeCentredLine(x.ui, "K u r z w a h l");
    writeLine(s, "");
    writeLine(s, "  [E] - Export nach dBase");
    writeLine(s, "");
    writeLine(s, "  [1] - Export in Text-Datei (Trenner = ; )");
    writeLine(s, "  [2] - Export in Text-Datei (Trenner = TAB )");
    writeLine(s, "");
    writeLine(s, cp437("  [C] - Export nach *.TLB für Version 2.0"));
    const bool downloadOffered =
        x.pbxReady() && x.config.record.firmwareVersion != FIRMWARE_WITHOUT_DOWNLOAD;
    if (!downloadOffered) setTextColour(s, UNAVAILABLE_COLOUR);
    writeLine(s, "  [D] - Download in die Anlage");
    setTextColour(s, TEXT_COLOUR);
    writeLine(s, "");
    writeLine(s, "  [S] - Speichern der Kurzwahl auf Disk");
    writeLine(s, "");
    writeMenuEnd(s);
}

void downloadIntoPbx(const Extras& x) {
    const int firmware = x.config.record.firmwareVersion;
    if (x.pbxReady() && firmware == FIRMWARE_WITH_DOWNLOAD) {
        if (x.hooks.downloadSpeedDial) x.hooks.downloadSpeedDial();
    } else {
        showMessage(x.ui, firmware == FIRMWARE_WITHOUT_DOWNLOAD ? MESSAGE_NOT_ADAPTED
                                                                : MESSAGE_NEEDS_COM_PORT);
    }
}

// True when an export ran to its end, which closes the extras menu.
bool runSpeedDialMenu(const Extras& x) {
    drawSpeedDialMenu(x);
    for (;;) {
        const MenuKey key = waitForExtrasKey(
            x.ui, {{6, 'E'}, {8, '1'}, {9, '2'}, {11, 'C'}, {12, 'D'}, {14, 'S'}, {17, KEY_ENTER}});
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

void openExtrasMenu(Ui& ui, const EntryStore& store, const SubscriberTable& subscribers,
                    const CostSettings& costs, SpeedDialDirectory& directory,
                    const ConfigState& config, const ExtrasMenuHooks& hooks) {
    const Extras x{ui, store, subscribers, costs, directory, config, hooks};
    openWindow(ui, TEXT_COLOUR, 15, 15, 4, 65, 20, FRAME_DISSOLVE, cp437("Extras - Menü"));
    bool open = true;
    while (open) {
        drawExtrasMenu(x);
        const MenuKey key = waitForExtrasKey(
            ui, {{4, 'E'}, {6, 'Z'}, {8, 'T'}, {10, 'A'}, {12, 'K'}, {17, KEY_ENTER}});
        if (key.extended) {
            if (key.code == SCAN_F1) showExtrasHelp(ui);
            continue;
        }
        switch (key.code) {
            case KEY_ENTER:
                open = false;
                break;
            case 'E':
                open = !runDataExportMenu(x);
                break;
            case 'Z':
                showTariffDistribution(ui, store, costs.currencySymbol);
                break;
            case 'T':
                showSubscriberDistribution(ui, store, subscribers, costs.currencySymbol);
                break;
            case 'A':
                if (x.pbxReady()) {
                    showCompensationHelp(ui);
                    open = false;
                } else {
                    showMessage(ui, MESSAGE_NEEDS_COM_PORT);
                }
                break;
            case 'K':
                if (x.partOnePresent())
                    open = !runSpeedDialMenu(x);
                else
                    showMessage(ui, MESSAGE_NO_SPEED_DIAL);
                break;
            default:
                break;
        }
    }
    closeWindow(ui);
    if (hooks.rebuildView) hooks.rebuildView();
}

}  // namespace rz
