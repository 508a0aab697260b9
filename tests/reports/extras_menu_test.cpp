/*
 * Drives the extras menu and its submenus with a scripted headless screen. A test queues keys,
 * clicks and inspections in the order the program is to meet them, and run() then opens the menu,
 * which works through that queue until it closes. An inspection therefore has to be queued before
 * the input that changes the screen it looks at. The port, the firmware version, the directory
 * parts and the answer of the PBX hook decide which items are available. Counters in the hooks and
 * files in a temporary folder show what was carried out, and a pending-event count of 0 shows that
 * the script and the program stayed in step.
 */
#include "reports/extras_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "tests/support/headless_ui.h"
#include "tests/support/temp_folder.h"
#include "ui/key_codes.h"

namespace rz {
namespace {

// Built with a count because a "\0" literal would be taken as an empty C string and append
// nothing.
const std::string NUL(1, '\0');
constexpr uint8_t NORMAL = 0x70;       // black on white
constexpr uint8_t UNAVAILABLE = 0x72;  // green on white

struct ExtrasMenu : ::testing::Test {
    TempFolder dir;
    // Has to follow dir, whose root it is built from. The exports write bare names such as
    // MAI.TXT, and the tests read them back through dir.
    CurrentFolder here{dir.root()};
    HeadlessUi h;
    EntryStore store;
    SubscriberTable subscribers;
    CostSettings costs;
    SpeedDialDirectory directory;
    ConfigState config;
    bool pbxPresent = true;
    int pbxChecks = 0, downloads = 0, rebuilds = 0;
    // The first hook counts the question and then returns pbxPresent as it stands at that moment,
    // so a test can change the answer between two runs.
    ExtrasMenuHooks hooks{[this] { return ++pbxChecks, pbxPresent; }, [this] { ++downloads; },
                          [this] { ++rebuilds; }};

    // The export names come from these two base names: MAI.GEB leads to MAI.TXT or MAI.CSV, and
    // EURACOM to EURACOM.TXT. Index 1 is the entry that the export lists as #100. directoryParts
    // is left alone, so the directory counts as missing until a test sets a part.
    ExtrasMenu() {
        store.chargeFileName = "MAI.GEB";
        config.record.firmwareVersion = 1;
        directory.entries.resize(SPEED_DIAL_ENTRIES + 1);
        directory.directoryBaseName = "EURACOM";
        directory.entries[1] = {"0711123", "Anna" + NUL};
    }
    FilterSettings filters;
    // Returns when the menu has closed, so the queued script must end with something that closes
    // it: Enter, Escape, a right click, or an action that closes the menu itself.
    void run() {
        openExtrasMenu(h.ui, store, filters, subscribers, costs, directory, config, hooks);
    }
    // The text area of the menu window (columns 15..65, rows 4..20), trailing blanks removed.
    std::vector<std::string> menuRows() const {
        std::vector<std::string> rows;
        for (int row = 4; row <= 20; ++row) {
            std::string text = screenRow(h.ui, row, 15, 65);
            // For a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
            // row is erased and compares equal to "".
            rows.push_back(text.erase(text.find_last_not_of(' ') + 1));
        }
        return rows;
    }
    bool shows(std::string_view utf8) const { return findOnScreen(h.ui, utf8).found(); }
    // Looks at the screen when the program next waits, then sends keys.
    void expectShown(std::string_view utf8, std::string_view keys = " ") {
        // The lambda keeps its own copy of the text because it runs later, inside run(), when the
        // caller's string may be gone. The keys are queued behind it: the default blank dismisses
        // the window just checked, and "" leaves that window standing for another inspection.
        h.backend.inspect([this, text = std::string(utf8)] { EXPECT_TRUE(shows(text)) << text; });
        h.backend.type(keys);
    }
};

// Index i is screen row i + 4, and the first character is column 15. The item "[A]" at index 7 is
// thus on row 11 with its letter in column 18, which is where the colour checks look.
const std::vector<std::string> EXTRAS_ROWS = {
    "",
    "  [E] - Export der Gebührendaten ...",
    "",
    "  [Z] - Verteilung der Gebühren über Tarifzeiten",
    "",
    "  [T] - Aufteilung der Gebühren auf Teilnehmer",
    "",
    "  [A] - Ausgleichsbuchung einfügen",
    "",
    "  [K] - Kurzwahlverzeichnis ...",
    "",
    "",
    "",
    "        Bitte Auswahl treffen.",
    "        Zurück mit ◄─┘",
    "",
    "",
};

TEST_F(ExtrasMenu, WithoutComPortAndDirectoryTheirItemsAreShownUnavailable) {
    std::vector<std::string> rows;
    std::string title;
    uint8_t itemE = 0, itemA = 0, itemK = 0, textA = 0;
    // The values are collected while the menu is on the screen and compared after run(), when the
    // screen has been cleared.
    h.backend.inspect([&] {
        rows = menuRows();
        title = screenRow(h.ui, 3);
        itemE = attributeAt(h.ui, 18, 5);
        itemA = attributeAt(h.ui, 18, 11);
        // Column 22 lies behind the closing bracket, so this shows that the green of an
        // unavailable item does not run on into the rest of the row.
        textA = attributeAt(h.ui, 22, 11);
        itemK = attributeAt(h.ui, 18, 13);
    });
    h.backend.type("\r");
    run();
    EXPECT_EQ(rows, EXTRAS_ROWS);
    EXPECT_NE(title.find("Extras - Menü"), std::string::npos);
    EXPECT_EQ(itemE, NORMAL);
    EXPECT_EQ(itemA, UNAVAILABLE);
    EXPECT_EQ(textA, NORMAL);
    EXPECT_EQ(itemK, UNAVAILABLE);
    EXPECT_EQ(pbxChecks, 0);  // no COM port: the PBX is not looked for
    // Closing calls the rebuild hook once, even though nothing was chosen.
    EXPECT_EQ(rebuilds, 1);
    // An empty screen is 25 rows without text, each ending in a newline.
    EXPECT_EQ(screenText(h.ui), std::string(25, '\n'));
}

TEST_F(ExtrasMenu, WithPbxOnComPortAndDirectoryAllItemsAreAvailable) {
    // A port alone is not enough for the compensation item: the PBX hook must also say yes. It is
    // asked once while the menu opens and closes.
    config.receivePortInEffect = 2;
    directory.directoryParts = PART_ONE;
    uint8_t itemA = 0, itemK = 0;
    h.backend.inspect([&] {
        itemA = attributeAt(h.ui, 18, 11);
        itemK = attributeAt(h.ui, 18, 13);
    });
    h.backend.type("\r");
    run();
    EXPECT_EQ(itemA, NORMAL);
    EXPECT_EQ(itemK, NORMAL);
    EXPECT_EQ(pbxChecks, 1);
}

TEST_F(ExtrasMenu, EnterEscapeRightButtonAndTheLastRowClose) {
    // Click rows count from 0 while screenRow counts from 1. Click row 17 is therefore screen row
    // 18, the line "Zurück mit". The right click at column 70, row 2 lies outside the text area
    // and closes the menu all the same.
    const std::function<void(HeadlessBackend&)> closers[] = {
        [](HeadlessBackend& b) { b.type("\r"); },
        [](HeadlessBackend& b) { b.type("\x1b"); },
        [](HeadlessBackend& b) { b.rightClick(70, 2); },
        [](HeadlessBackend& b) { b.leftClick(30, 17); },
    };
    for (const auto& close : closers) {
        // The counter runs on through the loop, so each closer is measured against its value just
        // before.
        const int before = rebuilds;
        close(h.backend);
        run();
        EXPECT_EQ(rebuilds, before + 1);
        EXPECT_EQ(screenText(h.ui), std::string(25, '\n'));
    }
}

TEST_F(ExtrasMenu, DistributionsByKeyAndByClickThenBackToTheMenu) {
    // Click row 6 is screen row 7, where "[Z]" stands.
    h.backend.leftClick(15, 6);                        // "Z"
    expectShown("[18] Verteilung nicht darstellbar");  // no entries: message 25
    // Column 60 still chooses an item and column 61 does not, so this pair of clicks marks the
    // right edge. If the first one chose something, the window expected after the second would
    // come too early and the script would get out of step.
    h.backend.leftClick(61, 8);                        // outside the item columns: nothing
    h.backend.leftClick(60, 8);                        // "T"
    expectShown("Aufteilung auf Teilnehmer:");
    h.backend.type("t");
    expectShown("Aufteilung auf Teilnehmer:");
    // After a distribution window has been dismissed, the menu must be back with its full text,
    // not just still be running.
    h.backend.inspect([this] { EXPECT_EQ(menuRows(), EXTRAS_ROWS); });
    h.backend.type("\r");
    run();
    EXPECT_EQ(h.backend.pendingEvents(), 0);
}

TEST_F(ExtrasMenu, F1ShowsTheExtrasHelp) {
    h.backend.extendedKey(SCAN_F1);
    expectShown("Extras - Hilfe");
    // The blank closed the help window only; the menu behind it still needs its own Enter.
    h.backend.type("\r");
    run();
    EXPECT_EQ(h.backend.pendingEvents(), 0);
}

TEST_F(ExtrasMenu, CompensationHelpNeedsThePbxOnAComPort) {
    struct Case {
        int port;
        bool present;
        const char* shown;
        bool menuCloses;
    };
    // The refusal covers three situations: no port, port 5 even though the PBX answers, and a
    // usable port without a PBX. Only port 3 with the PBX present gets to the compensation window.
    const Case cases[] = {
        {0, true, "[17] Für diese Funktion muß ein COM-Port ausgewählt werden", false},
        {5, true, "[17] Für diese Funktion muß", false},
        {3, false, "[17] Für diese Funktion muß", false},
        {3, true, "Ausgleichsbuchung einfügen", true},
    };
    for (const Case& c : cases) {
        config.receivePortInEffect = static_cast<uint8_t>(c.port);
        pbxPresent = c.present;
        h.backend.type("a");
        expectShown(c.shown);
        // Enter is queued only where the menu stays open. After the compensation window the menu
        // is already closed, and an extra key would be left in the queue and fail the check on
        // pending events.
        if (!c.menuCloses) h.backend.type("\r");
        run();
        EXPECT_EQ(h.backend.pendingEvents(), 0) << c.port;
    }
}

TEST_F(ExtrasMenu, SpeedDialMenuNeedsTheDirectory) {
    // No directory part is set here, so the key leads to the message and not to the submenu, and
    // the Enter below closes the extras menu itself.
    h.backend.type("k");
    expectShown("[6] Keine Kurzwahldaten gefunden.");
    h.backend.type("\r");
    run();
    EXPECT_EQ(h.backend.pendingEvents(), 0);
}

TEST_F(ExtrasMenu, DataExportMenuAndACompletedExportCloseEverything) {
    std::vector<std::string> rows;
    h.backend.type("e");
    h.backend.inspect([&] { rows = menuRows(); });
    h.backend.leftClick(20, 8);  // "1"
    expectShown("Export abgeschlossen.");
    // No closing key is queued: a completed export closes the data export menu and the extras menu
    // behind it.
    run();
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "",
                        "               D a t e n e x p o r t",
                        "",
                        "  [D] - Export nach dBase",
                        "",
                        "  [1] - Export in Text-Datei (Trenner = ; )",
                        "",
                        "  [2] - Export in Text-Datei (Trenner = TAB )",
                        "",
                        "  [H] - Bericht mit Diagrammen (HTML)",
                        "",
                        "  [X] - Arbeitsmappe für Tabellenkalkulation",
                        "",
                        "  [C] - CSV-Datei für andere Programme",
                        "",
                        "        Bitte Auswahl treffen.",
                        "        Zurück mit ◄─┘",
                    }));
    // The store has no entries, so the file consists of the heading line alone. It is in code page
    // 437, unlike the CSV report, which starts with a UTF-8 mark.
    EXPECT_EQ(dir.read("MAI.TXT"), cp437("Typ;Intern;Datum;Zeit;Rufnummer;TE;Dauer;Gebühr;"
                                         "Teilnehmer;Proj.-Nr.;Projekt;VE\r\n"));
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(h.backend.pendingEvents(), 0);
}

TEST_F(ExtrasMenu, ReportsOfTheShownEntriesByKeyAndByClick) {
    const struct {
        std::function<void(HeadlessBackend&)> choose;
        // start holds the first bytes expected in the file: the doctype for HTML, the "PK" of a
        // ZIP archive for the workbook, and the UTF-8 byte order mark before the first heading for
        // CSV.
        const char *file, *title, *completion, *start;
    } cases[] = {
        {[](HeadlessBackend& b) { b.type("h"); }, "MAI.HTML", "Bericht mit Diagrammen",
         "Bericht abgeschlossen.", "<!DOCTYPE html>"},
        {[](HeadlessBackend& b) { b.leftClick(20, 14); }, "MAI.XLSX", "Export in Arbeitsmappe",
         "Export abgeschlossen.", "PK"},
        {[](HeadlessBackend& b) { b.type("c"); }, "MAI.CSV", "Export in CSV-Datei",
         "Export abgeschlossen.", "\xEF\xBB\xBFTyp;"},
    };
    StoredEntry shown, hidden;
    shown.record.subscriber = 21;
    shown.record.number = "0711123";
    shown.record.amountHundredths = 145;
    hidden.record.number = "0228999";
    // visible holds indexes into entries. Index 0 is missing from it, so the number 0228999 must
    // not reach a report.
    store.entries = {hidden, shown, shown};
    store.visible = {1, 2};  // the second and third entry pass the filters
    for (const auto& c : cases) {
        h.backend.type("e");
        c.choose(h.backend);
        // The empty key string queues the look at the title alone. The progress check below then
        // sees the same screen, before the blank sent with the completion text dismisses it.
        expectShown(c.title, "");
        // As the other exports do: a "D" for every entry, then the "C" of the end.
        h.backend.inspect([this, &c] {
            const ScreenPosition start = findOnScreen(h.ui, std::string("Erzeuge: ") + c.file);
            // A failed ASSERT leaves only this lambda; the rest of the queued script still runs.
            ASSERT_TRUE(start.found()) << c.file;
            // Two visible entries give "DD" and the end gives "C". Counting the hidden entry as
            // well would show "DDDC", and the blank in fourth place shows that nothing follows.
            EXPECT_EQ(screenRow(h.ui, start.row + 1, start.column, start.column + 3), "DDC ");
        });
        expectShown(c.completion);
        run();
        const std::string written = dir.read(c.file);
        EXPECT_EQ(written.substr(0, std::string(c.start).size()), c.start) << c.file;
        EXPECT_EQ(h.backend.pendingEvents(), 0);
    }
    const std::string csv = dir.read("MAI.CSV");
    EXPECT_NE(csv.find("0711123"), std::string::npos);
    EXPECT_EQ(csv.find("0228999"), std::string::npos);
    EXPECT_NE(dir.read("MAI.HTML").find("Gebührenauswertung MAI.GEB"), std::string::npos);
}

TEST_F(ExtrasMenu, AnExportThatCannotStartLeavesTheMenuOpen) {
    dir.write("MAI.DBF", "old");
    // The write protection makes the dBase export fail at its start, because it cannot replace the
    // existing file.
    ASSERT_EQ(setReadOnly(dir.path("MAI.DBF"), true), IO_OK);
    // "e" opens the data export menu and "d" chooses dBase in it. After the error the program is
    // back in the extras menu, not in the submenu, which is why the next script starts with "e"
    // again.
    h.backend.type("ed");
    expectShown("DOS - Fehler");
    h.backend.inspect([this] { EXPECT_EQ(menuRows(), EXTRAS_ROWS); });
    h.backend.type("e\x1b");  // the data-export menu again, and back
    h.backend.inspect([this] { EXPECT_EQ(menuRows(), EXTRAS_ROWS); });
    h.backend.type("\r");
    run();
    // The failed export must leave the earlier file as it was.
    EXPECT_EQ(dir.read("MAI.DBF"), "old");
    EXPECT_EQ(h.backend.pendingEvents(), 0);
}

TEST_F(ExtrasMenu, SpeedDialMenuAndItsExportByClick) {
    directory.directoryParts = PART_ONE;
    std::vector<std::string> rows;
    uint8_t download = 0;
    h.backend.type("k");
    h.backend.inspect([&] {
        rows = menuRows();
        // Column 17 is the opening bracket of "[D]", and row 13 is index 9 of the list below.
        download = attributeAt(h.ui, 17, 13);
    });
    h.backend.leftClick(40, 9);  // "2"
    expectShown("Export abgeschlossen.");
    run();
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "",
                        "                  K u r z w a h l",
                        "",
                        "  [E] - Export nach dBase",
                        "",
                        "  [1] - Export in Text-Datei (Trenner = ; )",
                        "  [2] - Export in Text-Datei (Trenner = TAB )",
                        "",
                        "  [C] - Export nach *.TLB für Version 2.0",
                        "  [D] - Download in die Anlage",
                        "",
                        "  [S] - Speichern der Kurzwahl auf Disk",
                        "",
                        "        Bitte Auswahl treffen.",
                        "        Zurück mit ◄─┘",
                        "",
                        "",
                    }));
    EXPECT_EQ(download, UNAVAILABLE);  // no COM port
    // Item "2" separates with tabs. Of all the entries in the resized table only the one with a
    // name and number is written, and the NUL kept behind "Anna" does not appear in the file.
    EXPECT_EQ(dir.read("EURACOM.TXT"), "#100\tAnna\t0711123\r\n");
    EXPECT_EQ(h.backend.pendingEvents(), 0);
}

TEST_F(ExtrasMenu, DownloadRunsOnlyWithThePbxOnAComPortAndFirmwareOne) {
    directory.directoryParts = PART_ONE | PART_TWO;
    struct Case {
        int port;
        bool present;
        int firmware;
        const char* message;  // nullptr: the download runs
        uint8_t itemColour;
    };
    // The base case is port 1 with the PBX present and firmware 1; each further case changes one
    // of these. The firmware has a message of its own, while a missing port and a missing PBX
    // share message 17.
    const Case cases[] = {
        {1, true, 1, nullptr, NORMAL},
        {1, true, 2, "Sorry, diese Funktion ist nicht an die Version 2.0/3.0 angepaßt.",
         UNAVAILABLE},
        {0, true, 1, "[17] Für diese Funktion muß", UNAVAILABLE},
        {1, false, 1, "[17] Für diese Funktion muß", UNAVAILABLE},
    };
    for (const Case& c : cases) {
        config.receivePortInEffect = static_cast<uint8_t>(c.port);
        config.record.firmwareVersion = static_cast<uint8_t>(c.firmware);
        pbxPresent = c.present;
        // Reset for each case because the hook only counts upwards, and the check below expects
        // exactly 0 or 1.
        downloads = 0;
        uint8_t colour = 0;
        h.backend.type("k");
        h.backend.inspect([&] { colour = attributeAt(h.ui, 17, 13); });
        h.backend.type("d");
        // A download that runs shows no window here, so queuing an inspection with its blank would
        // put the script out of step.
        if (c.message) expectShown(c.message);
        // Back in the extras menu.
        h.backend.inspect([this] { EXPECT_EQ(menuRows(), EXTRAS_ROWS); });
        h.backend.type("\r");
        run();
        EXPECT_EQ(downloads, c.message ? 0 : 1) << c.port << c.firmware;
        EXPECT_EQ(colour, c.itemColour) << c.port << c.firmware;
        EXPECT_EQ(h.backend.pendingEvents(), 0);
    }
}

TEST_F(ExtrasMenu, SaveFromTheSpeedDialMenuThenBackToTheMenu) {
    directory.directoryParts = PART_ONE;
    h.backend.type("k");
    // Click row 14 is screen row 15, index 11 of the speed-dial rows: "[S]". Nothing has changed
    // the directory, so saving has nothing to do and says so.
    h.backend.leftClick(20, 14);  // "S"
    expectShown("Keine neuen Daten zu speichern");
    h.backend.inspect([this] { EXPECT_EQ(menuRows(), EXTRAS_ROWS); });
    // This Enter closes the submenu only; the one queued after the inspection closes the extras
    // menu.
    h.backend.type("k\r");  // into the speed-dial menu and back
    h.backend.inspect([this] { EXPECT_EQ(menuRows(), EXTRAS_ROWS); });
    h.backend.type("\r");
    run();
    EXPECT_EQ(h.backend.pendingEvents(), 0);
}

}  // namespace
}  // namespace rz
