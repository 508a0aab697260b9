#include "ui/help_screens.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/headless_ui.h"
#include "ui/time_slice.h"
#include "ui/ui.h"
#include "ui/window.h"

namespace rz {
namespace {

std::string repeated(const std::string& utf8, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += utf8;
    return out;
}

TEST(FirstCallHelp, ShowsTwoPagesInTheTallModeAndRestoresTheScreen) {
    HeadlessUi h;
    setTextMode(h.ui, true);
    writeText(h.ui.screen, "darunter");
    const auto before = h.ui.screen.image.cells;
    std::string page1, page2;
    h.backend.inspect([&] { page1 = screenText(h.ui, 4, 35); });
    h.backend.type("x");
    h.backend.inspect([&] { page2 = screenText(h.ui, 4, 35); });
    h.backend.leftClick(1, 1);
    showFirstCallHelp(h.ui);

    const std::string blank = "   ║" + std::string(70, ' ') + "║\n";
    auto line = [](const std::string& text) { return "   ║ " + padded(text, 69) + "║\n"; };
    EXPECT_EQ(page1.substr(0, page1.find("KONFIG.EXE")),
              "   ╔════════════════════════╡ Erstaufruf - Hilfe ╞════════════════════════╗\n" +
                  blank + line(" INSTALLATION:") + blank +
                  line("  Das Programm muß in das Verzeichnis kopiert werden, in dem sich") +
                  "   ║   ");
    EXPECT_NE(
        page1.find(line(" HINWEIS:") + blank +
                   line("  Alle Rufnummern, die im Kurzwahlverzeichnis der Anlage stehen,") +
                   line("  werden mit dem Namen des Teilnehmers angezeigt.") + blank + "   ╚═"),
        std::string::npos)
        << page1;
    EXPECT_NE(page2.find(blank + line(" HINWEIS:") + blank), std::string::npos) << page2;
    EXPECT_NE(page2.find(line("       #83   - für die Summe der Gebühren in der Anlage und") +
                         line("       #81nn - für den Teilnehmer nn")),
              std::string::npos)
        << page2;
    EXPECT_NE(page2.find(line("  (ohne residentes Programm).") + blank), std::string::npos)
        << page2;
    EXPECT_TRUE(h.ui.screen.image.cells == before);
    EXPECT_EQ(windowDepth(h.ui), 0);
}

TEST(FirstCallHelp, IsNotShownWhenTheScreenHasTooFewRows) {
    HeadlessUi h;  // 25 rows, and nothing scripted: a wait would throw
    showFirstCallHelp(h.ui);
    EXPECT_EQ(windowDepth(h.ui), 0);
    EXPECT_EQ(screenText(h.ui), std::string(25, '\n'));
}

TEST(ContextHelp, ShowsTheTopicOfTheRowUnderThePointer) {
    struct Case {
        bool tall;  // 50 rows instead of 25
        int row;    // 0-based screen row of the pointer
        const char* heading;
    };
    const Case cases[] = {
        {false, 0, "Allgemeine Hilfe"},
        {false, 1, "Dies ist die Statuszeile"},
        {false, 4, "Diese Zeile ist die Kopfzeile"},
        {false, 22, "Diese Zeile ist die Menüzeile"},
        {false, 19, "Diese Zeile ist die Info-Zeile"},
        {false, 17, "Diese Zeile ist die Summenzeile"},
        {false, 8, "Dies sind die Datenzeilen mit den Einzelverbindungen"},
        {false, 15, "Dies sind die Datenzeilen mit den Einzelverbindungen"},
        {false, 16, "Allgemeine Hilfe"},
        {false, 7, "Allgemeine Hilfe"},
        {true, 47, "Diese Zeile ist die Menüzeile"},
        {true, 44, "Diese Zeile ist die Info-Zeile"},
        {true, 42, "Diese Zeile ist die Summenzeile"},
        {true, 40, "Dies sind die Datenzeilen mit den Einzelverbindungen"},
        {true, 41, "Allgemeine Hilfe"},
        {true, 22, "Dies sind die Datenzeilen mit den Einzelverbindungen"},
    };
    for (const Case& c : cases) {
        HeadlessUi h;
        if (c.tall) setTextMode(h.ui, true);
        h.backend.moveMouse(30, c.row);
        releaseTimeSlice(h.ui);
        std::string title, heading, firstLine;
        h.backend.inspect([&] {
            title = screenRow(h.ui, 3);
            heading = screenRow(h.ui, 5, 9, 74);
            firstLine = screenRow(h.ui, 4, 9, 74);
        });
        h.backend.type(" ");
        showContextHelp(h.ui);
        EXPECT_EQ(title, "      ╔" + repeated("═", 29) + "╡ Hilfe ╞" + repeated("═", 30) + "╗");
        EXPECT_EQ(firstLine, std::string(66, ' '));
        EXPECT_EQ(heading, centred(c.heading, 66)) << c.row;
        EXPECT_EQ(windowDepth(h.ui), 0);
    }
}

TEST(MenuHelp, EachWindowShowsItsTextInItsAreaAndClosesOnAClick) {
    struct Case {
        std::function<void(Ui&)> show;
        int left, top, right;
        const char* title;
        int lineNumber;  // line of the text area, 1-based
        const char* line;
    };
    const Case cases[] = {
        {showExtrasHelp, 22, 11, 69, "Extras - Hilfe", 10,
         "  mappe und CSV zeigen die gefilterten Daten."},
        {[](Ui& ui) { showPrintHelp(ui, "*.FRMXY"); }, 16, 11, 68, "Druck - Hilfe", 5,
         "  nis befinden und die Extension *.FRM haben"},
        {[](Ui& ui) { showPrintHelp(ui, "*.FRM"); }, 16, 11, 68, "Druck - Hilfe", 11,
         "  $*      - Geb. Eintrag   $Summe - Summenzeile"},
        {showSplitHelp, 22, 11, 66, "Splitt - Hilfe", 10,
         "  Das ursprüngliche File bleibt erhalten!"},
        {showFilterHelp, 22, 11, 69, "Filter - Hilfe", 9,
         "  Diese Funktion wirkt  nur auf die  Anzeige."},
        {showMemoryHelp, 16, 11, 68, "Gebührenspeicher - Hilfe", 2,
         "  Mit dem  EGS-1000  läßt  sich der  Speicher  der"},
        {showMemoryHelp, 16, 11, 68, "Gebührenspeicher - Hilfe", 10, "  Anlage und PC."},
        {showEditorHelp, 12, 4, 70, "Editor-Hilfe Rufnummernzuordnung", 9,
         " Kopieren mit <Strg>+C / Einfügen mit <Strg>+V"},
        {showQuitHelp, 22, 10, 70, "Quit - Hilfe", 6,
         "     Mit ESC können Sie das Menü abbrechen."},
        {showQuitHelp, 22, 10, 70, "Quit - Hilfe", 12, "  werden."},
    };
    for (const Case& c : cases) {
        HeadlessUi h;
        writeText(h.ui.screen, "darunter");
        const auto before = h.ui.screen.image.cells;
        std::string titleRow, firstRow, row;
        h.backend.inspect([&] {
            titleRow = screenRow(h.ui, c.top - 1);
            firstRow = screenRow(h.ui, c.top, c.left, c.right);
            row = screenRow(h.ui, c.top + c.lineNumber - 1, c.left, c.right);
        });
        h.backend.leftClick(0, 0);
        c.show(h.ui);
        const int width = c.right - c.left + 1;
        EXPECT_NE(titleRow.find(std::string("╡ ") + c.title + " ╞"), std::string::npos) << titleRow;
        EXPECT_EQ(firstRow, std::string(static_cast<size_t>(width), ' ')) << c.title;
        EXPECT_EQ(row, padded(c.line, width)) << c.title;
        EXPECT_TRUE(h.ui.screen.image.cells == before) << c.title;
        EXPECT_EQ(h.backend.pendingEvents(), 0);
    }
}

}  // namespace
}  // namespace rz
