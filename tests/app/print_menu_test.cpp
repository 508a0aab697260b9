/*
 * Runs the print menu from scripted keys and clicks, then compares the screen and the bytes of the
 * printer file. The script is queued before runPrintMenu is called, because that call returns only
 * once the menu has closed; looks queued between the keys run while it waits for input. Print jobs
 * land in RIREZOR.PRN in the temporary folder, where prn() reads them back.
 */
#include "app/print_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/app/menu_fixture.h"
#include "ui/key_codes.h"

namespace rz {
namespace {

constexpr int LEFT = 23, RIGHT = 57;  // the menu's text area

class PrintMenuTest : public MenuTest {
  protected:
    // The device name has no path, so the output lands in the temporary folder, which the fixture
    // made current. entryAt derives the figures the expected texts show: 5 March gives the number
    // 0711 + (5 * 100 + 3) = 0711503, and 145 hundredths give 145 / 12 = 12 units.
    PrintMenuTest() {
        program.config.record.printerPort = 3;
        program.config.record.printerPageLines = 60;
        program.config.record.currencySymbol = "DM";
        program.config.printerDevice = "RIREZOR.PRN";
        loadEntries("A.GEB", {entryAt(CallType::Outgoing, 21, 5, 3, 98, 9, 5, 145),
                              entryAt(CallType::Incoming, 22, 6, 3, 98, 10, 30)});
    }

    std::string menuRow(int row) const { return area(row, LEFT, RIGHT); }
    std::string prn() const { return folder.read("RIREZOR.PRN"); }

    // The overview of the two entries as printed.
    static std::string overview() {
        // Each of the 75 line characters takes three bytes in UTF-8; cp437 below turns the whole
        // text into the single-byte characters of the file.
        std::string rule = "    ";
        for (int i = 0; i < 75; ++i) rule += "─";
        return cp437(
            "    Typ   Tln     Datum/Uhrzeit      Rufnummer/Name    Dauer/TE   Betrag   Prj\r\n" +
            rule + "\r\n" +
            "     G │    21 │  5. 3.98   9:05 │            0711503 │      12    1.45 DM  --\r\n"
            "     K │    22 │  6. 3.98  10:30 │            0711603 │       0    0.00 DM  --\r\n" +
            rule + "\r\n" + std::string(42, ' ') + "Gebührensumme =          1.45 DM\r\n\r\n" +
            "    Gebühren \r\n\f");
    }
};

TEST_F(PrintMenuTest, ItemsOfTheMenu) {
    const std::string mainScreen = screenText(ui);
    look([&] {
        EXPECT_EQ(area(7, 21, 59), "╔══════════╡ Druck - Menü ╞═══════════╗");
        EXPECT_EQ(menuRow(8), "");
        EXPECT_EQ(menuRow(9), "   [D] - Übersicht drucken");
        EXPECT_EQ(menuRow(10), "");
        EXPECT_EQ(menuRow(11), "   [R] - Rechnung drucken");
        EXPECT_EQ(menuRow(13), "   [K] - Kurzwahl drucken");
        EXPECT_EQ(menuRow(15), "   [A] - Anruferliste drucken");
        EXPECT_EQ(menuRow(16), "");
        EXPECT_EQ(menuRow(17), "         Bitte Auswahl treffen.");
        EXPECT_EQ(menuRow(18), "         Zurück mit ◄─┘");
        EXPECT_EQ(menuRow(19), "");
        EXPECT_EQ(area(20, 21, 59), "╚═════════════════════════════════════╝");
        // No caller list fetched: its item is shown as not available.
        EXPECT_EQ(attributeAt(ui, 26, 15), 0x72);
        EXPECT_EQ(attributeAt(ui, 26, 13), 0x70);
    });
    backend.type("\r");
    runPrintMenu(program);
    EXPECT_EQ(screenText(ui), mainScreen);
}

TEST_F(PrintMenuTest, OverviewPrintedToTheFile) {
    backend.type("d");
    runPrintMenu(program);
    EXPECT_EQ(prn(), overview());
    EXPECT_EQ(windowDepth(ui), 0);
    // A click on the item's row does the same; every job replaces the file.
    folder.write("RIREZOR.PRN", "old");
    // Clicks count from 0, so (25, 8) is the bracket in column 26 of screen row 9.
    backend.leftClick(25, 8);
    runPrintMenu(program);
    EXPECT_EQ(prn(), overview());
}

TEST_F(PrintMenuTest, OverviewOfTheVisibleEntriesOnly) {
    program.filters.filterIncoming = false;
    rebuildListView(program);
    backend.type("D");
    runPrintMenu(program);
    const std::string text = prn();
    EXPECT_EQ(text.find("0711603"), std::string::npos);
    // The closing line names the kind left out: K, the letter of incoming calls in the Typ column.
    EXPECT_NE(text.find(cp437("    Gebühren ohne K \r\n\f")), std::string::npos);
}

TEST_F(PrintMenuTest, BillAndSpeedDialFromTheMenu) {
    // The form has a single $* line, so it takes one entry and the second goes to the supplement
    // after the form feed. The value 7 is padded to four characters, the width of [Nr].
    folder.write("R.FRM", "Nr. [Nr]\r\n$*\r\n$Summe\r\n");
    backend.type("r");
    backend.type("7\r");
    runPrintMenu(program);
    EXPECT_EQ(
        prn(),
        cp437("Nr. 7   \r\n"
              " G │    21 │  5. 3.98   9:05 │            0711503 │      12    1.45 DM \r\n"
              "(Weitere Einträge s. Beiblatt)        Gebührensumme =          1.45 DM\r\n"
              "\f\r\n\r\n"
              "                 Beiblatt zur Telefonabrechnung\r\n"
              "                --------------------------------\r\n\r\n"
              "    Typ   Tln    Datum/Uhrzeit        Rufnummer/Name       Einh.   Betrag\r\n") +
            "    " + std::string(71, '\xC4') + "\r\n" +
            cp437(
                "     K │    22 │  6. 3.98  10:30 │            0711603 │       0    0.00 DM \r\n") +
            "    " + std::string(71, '\xC4') + "\r\n\f");
    EXPECT_EQ(windowDepth(ui), 0);

    program.directory.entries.resize(SPEED_DIAL_ENTRIES + 1);
    // Index 1 is printed as #100. The NUL is added as a std::string because a plain literal would
    // be cut off at it; the printed name ends before it.
    program.directory.entries[1] = {"089123", "Chef" + std::string(1, '\0')};
    program.directory.directoryParts = PART_ONE;
    backend.type("k");
    runPrintMenu(program);
    EXPECT_EQ(prn(), "\r\n             K U R Z W A H L V E R Z E I C H N I S    (Teil 1)\r\n    " +
                         std::string(68, '-') + "\r\n      #100 - Chef" + std::string(29, ' ') +
                         " - " + std::string(19, ' ') + "089123\r\n\f");
    EXPECT_EQ(windowDepth(ui), 0);
}

TEST_F(PrintMenuTest, CallerListNotYetAvailable) {
    backend.type("a");
    look([&] { EXPECT_TRUE(findOnScreen(ui, "[19] Noch keine Daten verfügbar").found()); });
    backend.type(" ");
    look([&] { EXPECT_EQ(menuRow(9), "   [D] - Übersicht drucken"); });
    backend.leftClick(40, 14);  // the caller-list row
    look([&] { EXPECT_TRUE(findOnScreen(ui, "[19] Noch keine Daten verfügbar").found()); });
    // No key answers the second message; it goes away during these 15 seconds, which leaves the
    // Esc for the menu. Otherwise Esc would close the message and the menu would wait for a key
    // the script lacks.
    backend.idle(15000);
    backend.type("\x1b");
    runPrintMenu(program);
    EXPECT_EQ(windowDepth(ui), 0);
    EXPECT_FALSE(folder.exists("RIREZOR.PRN"));
}

TEST_F(PrintMenuTest, HelpAndOtherKeysKeepTheMenuOpen) {
    backend.extendedKey(SCAN_F1);
    look([&] {
        EXPECT_TRUE(findOnScreen(ui, "Druck - Hilfe").found());
        EXPECT_TRUE(findOnScreen(ui, "Extension *.FRM haben").found());
    });
    backend.type(" ");
    backend.type("x");
    // This is the blank in column 25, just left of the bracket in column 26.
    backend.leftClick(24, 8);  // beside the items
    look([&] {
        EXPECT_FALSE(findOnScreen(ui, "Druck - Hilfe").found());
        EXPECT_EQ(menuRow(9), "   [D] - Übersicht drucken");
    });
    // The row reacts beyond its text: the click is in column 56, while the text ends in column 45.
    backend.leftClick(55, 17);  // "Zurück mit"
    runPrintMenu(program);
    EXPECT_EQ(windowDepth(ui), 0);
    EXPECT_FALSE(folder.exists("RIREZOR.PRN"));
}

TEST_F(PrintMenuTest, EscAndRightClickClose) {
    // Both ways run on the same program, so the first must leave the menu closed for the second.
    // The right click lies outside the frame, which ends in column 59.
    for (const auto& script : std::vector<std::function<void()>>{
             [&] { backend.type("\x1b"); }, [&] { backend.rightClick(70, 20); }}) {
        script();
        runPrintMenu(program);
        EXPECT_EQ(windowDepth(ui), 0);
    }
    EXPECT_FALSE(folder.exists("RIREZOR.PRN"));
}

}  // namespace
}  // namespace rz
