/*
 * Runs the file chooser against real files in a temporary folder and checks what it shows, which
 * name it returns and which search status it leaves. A test creates its files, makes the folder
 * current, queues keys, mouse events and inspections, and only then calls the blocking chooser,
 * which works through that queue. The display lines and the movement of the view are also tested
 * directly, without a window. File times are set to one fixed stamp so that whole rows can be
 * compared as text.
 */
#include "ui/file_chooser.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/support/headless_ui.h"
#include "tests/support/temp_folder.h"
#include "ui/key_codes.h"
#include "ui/window.h"

namespace rz {
namespace {

// The chooser's text area: columns 19..61, rows 5 .. 4 + shown entries.
constexpr int AREA_LEFT = 19;
// Screen rows and columns count from 1 here, while mouse cells count from 0: a click on the first
// entry is at row 4.
constexpr int AREA_TOP = 5;
// shownEntries recognises the selected row by this colour alone.
constexpr uint8_t SELECTED_COLOUR = 0x0E;  // yellow on black
constexpr uint8_t ROW_COLOUR = 0x6E;       // yellow on brown

std::time_t localTime(int year, int month, int day, int hour, int minute) {
    // struct tm counts years from 1900 and months from 0, hence the two subtractions: 2023 and 3
    // become 123 and 2.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // -1 lets mktime work out whether summer time applies, so the local clock time comes back as
    // given.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

const std::time_t STAMP = localTime(2023, 3, 5, 9, 7);

// A file of size bytes, last written at STAMP.
void writeFile(const TempFolder& folder, const std::string& name, size_t size) {
    // The time is set after writing, because writing the contents would stamp the file with the
    // present.
    folder.write(name, std::string(size, 'x'));
    const utimbuf times{STAMP, STAMP};
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(utime(folder.path(name).c_str(), &times), 0);
}

// A line is 42 cells: a blank, 12 for the name with its extension starting in the ninth, then
// size, date and time. A base name over 8 characters keeps its first four and last three around
// the cut sign, so Verbindungen-im-Maerz becomes Verb~erz. The split is at the last dot:
// daten.2023 is the base of daten.2023.gebx. A name without a dot may use all 12 cells before it
// is cut. Control characters are shown as question marks.
TEST(FileChooser, DisplayLines) {
    struct Case {
        const char* name;
        int64_t size;
        std::time_t modified;
        const char* line;  // UTF-8
    };
    const std::time_t newYearsEve = localTime(1999, 12, 31, 23, 59);
    const Case cases[] = {
        {"ABC.GEB", 1234, STAMP, " ABC     .GEB     1234   5. 3.2023   9:07 "},
        {"ABCDEFGH.GEB", 0, newYearsEve, " ABCDEFGH.GEB        0  31.12.1999  23:59 "},
        {"BERICHT.FR", 99999999, STAMP, " BERICHT .FR  99999999   5. 3.2023   9:07 "},
        {"README", 5, STAMP, " README              5   5. 3.2023   9:07 "},  // no extension
        {".GEB", 5, STAMP, " .GEB                5   5. 3.2023   9:07 "},    // no name part
        // Longer than 8.3: the start and the last three characters around the cut sign.
        {"Verbindungen-im-Maerz.geb", 7, STAMP, " Verb~erz.geb        7   5. 3.2023   9:07 "},
        {"daten.2023.gebx", 7, STAMP, " date~023.ge~        7   5. 3.2023   9:07 "},
        {"ABRECHNUNGJANUAR", 7, STAMP, " ABRECHNU~UAR        7   5. 3.2023   9:07 "},
        {"ABRECHNUNG12", 7, STAMP, " ABRECHNUNG12        7   5. 3.2023   9:07 "},
        {"Gebühr.geb", 7, STAMP, " Gebühr  .geb        7   5. 3.2023   9:07 "},
        {"a\nb\a.geb", 7, STAMP, " a?b?    .geb        7   5. 3.2023   9:07 "},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines =
            chooserDisplayLines({FoundFile{c.name, c.size, c.modified, false}});
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(cp437ToUtf8(lines[0]), c.line) << c.name;
        // Counted on the CP437 bytes, one for each cell; the UTF-8 form of the line with the
        // umlaut is longer.
        EXPECT_EQ(lines[0].size(), 42u) << c.name;
    }
}

// The lines are built for the whole list, since a cut name depends on the others. RECHNUNG_KUNDE1
// and RECHNUNG_ALT_KUNDE1 would both become RECH~DE1, which is also the real name of a third file.
// That file keeps it, and the two get the first six characters and a number: RECHNU~1 and
// RECHNU~2.
TEST(FileChooser, NoTwoFilesLookAlike) {
    std::vector<FoundFile> files;
    for (const char* name :
         {"RECHNUNG_KUNDE1.FRM", "RECHNUNG_KUNDE2.FRM", "RECHNUNG_ALT_KUNDE1.FRM", "RECH~DE1.FRM",
          "a\x01.frm", "a?.frm", "RECHNUNG.FRM"})
        files.push_back({name, 1, STAMP, false});
    std::vector<std::string> names;
    // 14 cells: the leading blank, the 12 of the name and the blank after it.
    for (const std::string& line : chooserDisplayLines(files)) names.push_back(line.substr(0, 14));
    EXPECT_EQ(names, (std::vector<std::string>{
                         " RECHNU~1.FRM ",  // a file is named as it would be shown: numbered
                         " RECH~DE2.FRM ",
                         " RECHNU~2.FRM ",
                         " RECH~DE1.FRM ",  // shown exactly as it is named
                         " a?~1    .frm ",  // "a?" is the name of the next file
                         " a?      .frm ",
                         " RECHNUNG.FRM ",
                     }));
}

TEST(FileChooser, NoMatchGivesAnEmptyNameAndTheSearchStatus) {
    HeadlessUi h;
    TempFolder folder;
    writeFile(folder, "A.LOG", 1);
    // The patterns name no folder, so the search depends on the current one. Declared after
    // folder, this object is destroyed before it.
    CurrentFolder here(folder.root());
    const auto cellsBefore = h.ui.screen.image.cells;
    // -1 so that a status the chooser failed to set would show up.
    int dosStatus = -1;
    EXPECT_EQ(chooseFileWithStatus(h.ui, "*.GEB", 0x20, dosStatus), "");
    EXPECT_EQ(dosStatus, IO_NO_MORE_FILES);
    // A missing folder and a folder without a match both give an empty name; only the status tells
    // them apart.
    EXPECT_EQ(chooseFileWithStatus(h.ui, "fehlt/*.GEB", 0x20, dosStatus), "");
    EXPECT_EQ(dosStatus, IO_PATH_NOT_FOUND);
    EXPECT_TRUE(h.ui.screen.image.cells == cellsBefore);
}

// The name comes back in the spelling of the file, Daten.geb, and not in that of the pattern.
TEST(FileChooser, TheOnlyMatchIsTakenWithoutAWindow) {
    HeadlessUi h;
    TempFolder folder;
    writeFile(folder, "Daten.geb", 1);
    writeFile(folder, "A.LOG", 1);
    CurrentFolder here(folder.root());
    const auto cellsBefore = h.ui.screen.image.cells;
    // Nothing is scripted: a window waiting for a key would fail the test.
    EXPECT_EQ(chooseFile(h.ui, "*.GEB", 0x20), "Daten.geb");
    EXPECT_TRUE(h.ui.screen.image.cells == cellsBefore);
}

TEST(FileChooser, PatternsMatchWhateverTheCase) {
    HeadlessUi h;
    TempFolder folder;
    writeFile(folder, "a.geb", 1);
    writeFile(folder, "B.Geb", 1);
    writeFile(folder, "C.GEB", 1);
    writeFile(folder, "D.LOG", 1);
    CurrentFolder here(folder.root());
    std::string rows;
    h.backend.inspect([&] { rows = screenText(h.ui, 5, 8); });
    // Esc ends the chooser once the rows have been copied; its result does not matter here.
    h.backend.type("\x1b");
    chooseFile(h.ui, "*.GEB", 0x20);
    EXPECT_EQ(rows,
              "                ║  B       .Geb        1   5. 3.2023   9:07   ║\n"
              "                ║  C       .GEB        1   5. 3.2023   9:07   ║\n"
              "                ║  a       .geb        1   5. 3.2023   9:07   ║\n"
              "                ╚═════════════════════════════════════════════╝\n");
}

TEST(FileChooser, ReadOnlyFilesMatchOnlyWithTheirAttribute) {
    HeadlessUi h;
    TempFolder folder;
    writeFile(folder, "A.KWZ", 1);
    writeFile(folder, "B.KWZ", 1);
    ASSERT_EQ(setReadOnly(folder.path("B.KWZ"), true), IO_OK);
    CurrentFolder here(folder.root());
    EXPECT_EQ(chooseFile(h.ui, "*.KWZ", 0x20), "A.KWZ");  // the only one: no window
    // With bit 0x01 added to the mask both files match, so this time a window opens: Down goes
    // from A.KWZ to B.KWZ and Enter takes it.
    h.backend.extendedKey(SCAN_DOWN);
    h.backend.type("\r");
    EXPECT_EQ(chooseFile(h.ui, "*.KWZ", 0x21), "B.KWZ");
}

// The names shown in the rows of the window, the selected one marked with "*".
std::vector<std::string> shownEntries(const Ui& ui, int rows) {
    // Reads the 12 name cells, columns 20 to 31, and takes the colour from column 19, the leading
    // blank of the display line. It makes sense only while the chooser is open, so call it from an
    // inspection.
    std::vector<std::string> shown;
    for (int row = AREA_TOP; row < AREA_TOP + rows; ++row) {
        std::string name = screenRow(ui, row, AREA_LEFT + 1, AREA_LEFT + 12);
        name.erase(name.find_last_not_of(' ') + 1);
        const uint8_t colour = attributeAt(ui, AREA_LEFT, row);
        shown.push_back((colour == SELECTED_COLOUR ? "*" : "") + name);
    }
    return shown;
}

// Files F01.GEB .. Fnn.GEB of 10, 20, ... bytes.
void numberedFiles(const TempFolder& folder, int count) {
    for (int i = 1; i <= count; ++i) {
        // The leading zero keeps the order by name the same as the order by number; without it F10
        // would come before F2.
        const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
        writeFile(folder, "F" + number + ".GEB", static_cast<size_t>(i) * 10);
    }
}

// Builds what shownEntries returns for the numbered files first to last: view(2, 11, 11) starts
// with "F02     .GEB" and ends with "*F11     .GEB". The selected number must lie in the range to
// be marked.
std::vector<std::string> view(int first, int last, int selected) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) {
        const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
        names.push_back((i == selected ? "*F" : "F") + number + "     .GEB");
    }
    return names;
}

// One call walks through the whole script. The queued looks copy the view between the keys, and
// the copies are compared once the chooser has returned.
TEST(FileChooser, ElevenFilesScrollThroughTheTenRowView) {
    HeadlessUi h;
    TempFolder folder;
    numberedFiles(folder, 11);
    CurrentFolder here(folder.root());
    HeadlessBackend& b = h.backend;

    std::string screen;
    uint8_t selectedEnd = 0, selectedRest = 0, otherRow = 0;
    bool cursorShown = true;
    // Queued before any key, so it sees the window as it opens, with the first entry selected.
    b.inspect([&] {
        screen = screenText(h.ui, 3, 16);
        // The display line of 42 cells starts in column 19 and therefore ends in column 60; the
        // text area is one cell wider.
        selectedEnd = attributeAt(h.ui, 60, AREA_TOP);  // the display line's last blank
        selectedRest = attributeAt(h.ui, 61, AREA_TOP);
        otherRow = attributeAt(h.ui, 20, AREA_TOP + 1);
        cursorShown = h.ui.screen.image.cursorVisible;
    });
    std::vector<std::vector<std::string>> views;
    // Queues a snapshot instead of taking one: it runs when the chooser has dealt with the keys
    // queued before it. views must outlive the call to the chooser.
    auto look = [&] { b.inspect([&] { views.push_back(shownEntries(h.ui, 10)); }); };
    // Nine steps go from entry 1 to entry 10, the last row of the view, so nothing scrolls yet.
    for (int i = 0; i < 9; ++i) b.extendedKey(SCAN_DOWN);
    look();
    b.extendedKey(SCAN_DOWN);  // from the tenth: the view moves by one
    look();
    b.extendedKey(SCAN_DOWN);  // nothing behind the last
    look();
    b.extendedKey(SCAN_HOME);
    look();
    b.extendedKey(SCAN_END);
    look();
    b.extendedKey(SCAN_PGUP);  // to the top row of the view
    look();
    b.extendedKey(SCAN_PGUP);  // then to the start
    look();
    b.extendedKey(SCAN_UP);  // nothing before the first
    look();
    b.extendedKey(SCAN_PGDN);  // to the bottom row of the view
    look();
    b.extendedKey(SCAN_PGDN);  // then on by 9, here to the last
    look();
    b.extendedKey(SCAN_UP);
    b.type("x");  // keys without meaning
    b.extendedKey(SCAN_LEFT);
    look();
    b.type("\r");
    int dosStatus = -1;
    EXPECT_EQ(chooseFileWithStatus(h.ui, "*.GEB", 0x20, dosStatus), "F10.GEB");
    // The search ran to its end with eleven files, and that final status is passed on although a
    // file was chosen.
    EXPECT_EQ(dosStatus, IO_NO_MORE_FILES);

    EXPECT_EQ(screen,
              "\n"
              "                ╔══════════════╡ File-Auswahl ╞═══════════════╗\n"
              "                ║  F01     .GEB       10   5. 3.2023   9:07   ║\n"
              "                ║  F02     .GEB       20   5. 3.2023   9:07   ║\n"
              "                ║  F03     .GEB       30   5. 3.2023   9:07   ║\n"
              "                ║  F04     .GEB       40   5. 3.2023   9:07   ║\n"
              "                ║  F05     .GEB       50   5. 3.2023   9:07   ║\n"
              "                ║  F06     .GEB       60   5. 3.2023   9:07   ║\n"
              "                ║  F07     .GEB       70   5. 3.2023   9:07   ║\n"
              "                ║  F08     .GEB       80   5. 3.2023   9:07   ║\n"
              "                ║  F09     .GEB       90   5. 3.2023   9:07   ║\n"
              "                ║  F10     .GEB      100   5. 3.2023   9:07   ║\n"
              "                ╚═════════════════════════════════════════════╝\n"
              "\n");
    EXPECT_EQ(selectedEnd, SELECTED_COLOUR);
    EXPECT_EQ(selectedRest, ROW_COLOUR);  // only the text of the selected line is on black
    EXPECT_EQ(otherRow, ROW_COLOUR);
    EXPECT_FALSE(cursorShown);
    // One view for each look, in the order of the script.
    const std::vector<std::vector<std::string>> expected = {
        view(1, 10, 10), view(2, 11, 11), view(2, 11, 11), view(1, 10, 1),
        view(2, 11, 11), view(2, 11, 2),  view(1, 10, 1),  view(1, 10, 1),
        view(1, 10, 10), view(2, 11, 11), view(2, 11, 10),
    };
    EXPECT_EQ(views, expected);
    EXPECT_EQ(windowDepth(h.ui), 0);
}

TEST(FileChooser, AFewFilesGiveASmallerWindow) {
    HeadlessUi h;
    TempFolder folder;
    numberedFiles(folder, 3);
    CurrentFolder here(folder.root());
    std::string rows;
    std::vector<std::string> afterEnd;
    h.backend.inspect([&] { rows = screenText(h.ui, 4, 9); });
    // The first PgDn already reaches the last of three entries; the second must change nothing.
    h.backend.extendedKey(SCAN_PGDN);
    h.backend.extendedKey(SCAN_PGDN);
    h.backend.inspect([&] { afterEnd = shownEntries(h.ui, 3); });
    h.backend.type("\r");
    EXPECT_EQ(chooseFile(h.ui, "*.GEB", 0x20), "F03.GEB");
    EXPECT_EQ(rows,
              "                ╔══════════════╡ File-Auswahl ╞═══════════════╗\n"
              "                ║  F01     .GEB       10   5. 3.2023   9:07   ║\n"
              "                ║  F02     .GEB       20   5. 3.2023   9:07   ║\n"
              "                ║  F03     .GEB       30   5. 3.2023   9:07   ║\n"
              "                ╚═════════════════════════════════════════════╝\n"
              "\n");
    EXPECT_EQ(afterEnd, view(1, 3, 3));
}

// Leaving gives the Esc character as the name, which differs from the empty name for no match, and
// the status is IO_OK.
TEST(FileChooser, EscOrARightClickLeavesWithTheEscCharacter) {
    for (bool click : {false, true}) {
        HeadlessUi h;
        TempFolder folder;
        numberedFiles(folder, 2);
        CurrentFolder here(folder.root());
        // Moves off the first entry, so that a chooser returning its selection instead of Esc
        // would give F02.GEB.
        h.backend.extendedKey(SCAN_DOWN);
        if (click)
            h.backend.rightClick(30, 6);
        else
            h.backend.type("\x1b");
        int dosStatus = -1;
        EXPECT_EQ(chooseFileWithStatus(h.ui, "*.GEB", 0x20, dosStatus), "\x1b") << click;
        EXPECT_EQ(dosStatus, IO_OK) << click;
        EXPECT_EQ(windowDepth(h.ui), 0) << click;
    }
}

TEST(FileChooser, TheMouseMovesTheSelectionAndALeftClickTakesTheLineClicked) {
    HeadlessUi h;
    TempFolder folder;
    numberedFiles(folder, 5);
    CurrentFolder here(folder.root());
    HeadlessBackend& b = h.backend;
    b.moveMouse(1, 0);  // 8 mickeys: below the threshold, no key
    b.moveMouse(1, 4);  // 32 mickeys down: one Down now, a second at the next poll
    // Gives the chooser further polls for the second Down before the view is copied; two steps
    // from entry 1 make entry 3 the selected one.
    b.idle(200);
    std::vector<std::string> shown;
    b.inspect([&] { shown = shownEntries(h.ui, 5); });
    // Cells counted from 0: the list is columns 18..60, rows 4..8. Clicks beside it, on its
    // frame and below it take nothing.
    for (auto [column, row] : {std::pair{17, 5}, {61, 5}, {30, 3}, {30, 9}, {40, 20}})
        b.leftClick(column, row);
    // Still 1 means that the clicks outside the list neither chose a file nor closed the window.
    int openAfterClicks = 0;
    b.inspect([&] { openAfterClicks = windowDepth(h.ui); });
    // Column 18 and row 5 counted from 0 are screen column 19 and row 6: the first cell of the
    // second entry.
    b.leftClick(18, 5);  // the second line, not the one highlighted
    EXPECT_EQ(chooseFile(h.ui, "*.GEB", 0x20), "F02.GEB");
    EXPECT_EQ(shown, view(1, 5, 3));
    EXPECT_EQ(openAfterClicks, 1);
    EXPECT_EQ(windowDepth(h.ui), 0);
}

// The clicked row has to be counted from the top of the view: with entries 3 to 12 shown, the
// first row is F03 and not F01.
TEST(FileChooser, AClickOnAScrolledListTakesTheEntryShownThere) {
    HeadlessUi h;
    TempFolder folder;
    numberedFiles(folder, 12);
    CurrentFolder here(folder.root());
    h.backend.extendedKey(SCAN_END);  // entries 3..12 shown
    h.backend.leftClick(60, 4);       // the first line, at its right edge
    EXPECT_EQ(chooseFile(h.ui, "*.GEB", 0x20), "F03.GEB");
}

TEST(FileChooser, ALongNameIsShownCutAndReturnedWhole) {
    HeadlessUi h;
    TempFolder folder;
    writeFile(folder, "Verbindungen-im-Maerz.geb", 46);
    writeFile(folder, "APRIL.GEB", 92);
    CurrentFolder here(folder.root());
    std::string row;
    // APRIL.GEB sorts first, so one Down reaches the long name in the second row.
    h.backend.extendedKey(SCAN_DOWN);
    h.backend.inspect([&] { row = screenRow(h.ui, AREA_TOP + 1); });
    h.backend.type("\r");
    const std::string chosen = chooseFile(h.ui, "*.GEB", 0x20);
    EXPECT_EQ(chosen, "Verbindungen-im-Maerz.geb");
    EXPECT_EQ(row, "                ║  Verb~erz.geb       46   5. 3.2023   9:07   ║");
    // The shown form with the cut sign names no file here; the returned name must be the one that
    // opens it.
    EXPECT_TRUE(fileExists(chosen));
}

TEST(FileChooser, OffersTheFirst350Matches) {
    HeadlessUi h;
    TempFolder folder;
    // One file more than the chooser offers; End must then stop at entry 350 and F351.GEB stays
    // out.
    for (int i = 1; i <= MAX_CHOOSER_ENTRIES + 1; ++i) {
        std::string number = std::to_string(i);
        // Pads to three digits for the order by name. The subtraction is unsigned, so the number
        // may have three digits at most.
        number.insert(0, 3 - number.size(), '0');
        folder.write("F" + number + ".GEB", "");
    }
    CurrentFolder here(folder.root());
    h.backend.extendedKey(SCAN_END);
    h.backend.type("\r");
    EXPECT_EQ(chooseFile(h.ui, "*.GEB", 0x20), "F350.GEB");
}

// A page key first goes to the edge of the view and only then moves the view by nine. With 25
// entries PgDn gives 10, 19 and then 25, where 28 is cut to the last entry; back from 25, PgUp
// gives 16, 7 and then 1. With four entries the view stays at 1 to 4.
TEST(FileChooser, PageKeysMoveTheViewByNine) {
    struct Case {
        int count;
        std::vector<uint8_t> keys;
        ChooserView expected;  // count, sel, top, bottom
    };
    const Case cases[] = {
        {25, {SCAN_PGDN}, {25, 10, 1, 10}},
        {25, {SCAN_PGDN, SCAN_PGDN}, {25, 19, 10, 19}},
        {25, {SCAN_PGDN, SCAN_PGDN, SCAN_PGDN}, {25, 25, 16, 25}},
        {25, {SCAN_END, SCAN_PGUP}, {25, 16, 16, 25}},
        {25, {SCAN_END, SCAN_PGUP, SCAN_PGUP}, {25, 7, 7, 16}},
        {25, {SCAN_END, SCAN_PGUP, SCAN_PGUP, SCAN_PGUP}, {25, 1, 1, 10}},
        {25, {SCAN_END, SCAN_HOME}, {25, 1, 1, 10}},
        {25, {SCAN_DOWN, SCAN_UP, SCAN_UP}, {25, 1, 1, 10}},
        {4, {SCAN_PGDN}, {4, 4, 1, 4}},
        {4, {SCAN_PGDN, SCAN_PGDN, SCAN_PGUP}, {4, 1, 1, 4}},
        {4, {SCAN_END, SCAN_DOWN}, {4, 4, 1, 4}},
        {4, {SCAN_RIGHT, SCAN_F1}, {4, 1, 1, 4}},
    };
    for (const Case& c : cases) {
        // Starts on the first entry with at most ten rows in view. The keys act on this one view
        // in turn, so the expected values are those after the last key.
        ChooserView v = initialChooserView(c.count);
        for (uint8_t key : c.keys) moveChooserView(v, key);
        EXPECT_EQ(v.sel, c.expected.sel) << c.count << " " << c.keys.size();
        EXPECT_EQ(v.top, c.expected.top) << c.count << " " << c.keys.size();
        EXPECT_EQ(v.bottom, c.expected.bottom) << c.count << " " << c.keys.size();
    }
}

}  // namespace
}  // namespace rz
