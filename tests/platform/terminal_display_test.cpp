/*
 * Checks how a PC text screen is turned into terminal output, one function at a time. An attribute
 * byte becomes colours and style flags, and a character byte becomes a glyph. Two screen images
 * are compared into runs of changed cells, and runs lying close together are then merged. The
 * other tests cover padding marks in control sequences, the number of rows offered and the notice
 * for a terminal that is too small. No state passes from one test to the next.
 */
#include "platform/terminal_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>

namespace rz {
namespace {

// Colour counts as given to cellStyle. With 0 there are no colours to choose, and both come back
// as -1.
constexpr int XTERM_256 = 256;
constexpr int LINUX_CONSOLE = 8;
constexpr int MONOCHROME = 0;

TEST(TerminalDisplay, DosColoursInTerminalOrder) {
    // Red and blue trade places: bits 0 and 2 swap and bit 3 stays, so 1 becomes 4 and 14 becomes
    // 11. With 8 colours bit 3 is dropped first, and 14 gives 3.
    const int sixteen[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int dos = 0; dos < 16; ++dos) {
        EXPECT_EQ(terminalColour(dos, 16), sixteen[dos]) << dos;
        EXPECT_EQ(terminalColour(dos, 8), sixteen[dos & 7]) << dos;
    }
}

TEST(TerminalDisplay, CellStyles) {
    struct Case {
        uint8_t attribute;
        int colours;
        CellStyle style;  // foreground, background, bold, blink, reverse
    };
    // The low four bits are the foreground, the next three the background, the top bit blinking.
    // 1Eh is 14 on 1: that gives 11 on 4 with 256 colours, but 3 on 4 with 8, where bold carries
    // the lost brightness.
    const Case cases[] = {
        {0x1E, XTERM_256, {11, 4, false, false, false}},    // yellow on blue
        {0x9E, XTERM_256, {11, 4, false, true, false}},     // blinking
        {0x08, 16, {8, 0, false, false, false}},            // dark grey
        {0x4F, XTERM_256, {15, 1, false, false, false}},    // white on red
        {0x1E, LINUX_CONSOLE, {3, 4, true, false, false}},  // bright as bold
        {0x16, LINUX_CONSOLE, {3, 4, false, false, false}},
        {0x7F, LINUX_CONSOLE, {7, 7, true, false, false}},
        {0x07, MONOCHROME, {-1, -1, false, false, false}},  // bold and reverse only
        {0x1F, MONOCHROME, {-1, -1, true, false, true}},
        {0x87, MONOCHROME, {-1, -1, false, true, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cellStyle(c.attribute, c.colours), c.style)
            << int(c.attribute) << " on " << c.colours << " colours";
}

TEST(TerminalDisplay, EveryAttributeLooksDifferent) {
    for (int colours : {XTERM_256, 16, LINUX_CONSOLE}) {
        std::set<std::tuple<int, int, bool>> seen;
        // Stops at 128 because bit 7 is the blink bit. With 8 colours the count is reached only
        // through bold: 8 foregrounds x 2 x 8 backgrounds = 128.
        for (int attribute = 0; attribute < 128; ++attribute) {
            const CellStyle style = cellStyle(static_cast<uint8_t>(attribute), colours);
            seen.insert({style.foreground, style.background, style.bold});
        }
        EXPECT_EQ(seen.size(), 128u) << colours << " colours";
    }
}

TEST(TerminalDisplay, PaddingIsLeftOut) {
    // Padding can stand in the middle as well as at the end, and may carry a / or * after the
    // number.
    const std::pair<const char*, const char*> cases[] = {
        {"\033[H\033[J$<50>", "\033[H\033[J"},
        {"\033[5;7H$<5>", "\033[5;7H"},
        {"\033[0;5m\017$<2/>x$<3*>", "\033[0;5m\017x"},
        {"$5 costs $<", "$5 costs $<"},  // no padding: kept as it is
        {"", ""},
    };
    for (auto [sequence, sent] : cases) EXPECT_EQ(withoutPadding(sequence), sent) << sequence;
}

TEST(TerminalDisplay, CellGlyphs) {
    // Bytes below 20h are pictures here, not control codes; only a blank stands for 00h.
    EXPECT_EQ(cellGlyph(0x00), U' ');
    EXPECT_EQ(cellGlyph(0x01), U'☺');
    EXPECT_EQ(cellGlyph(0x18), U'↑');
    EXPECT_EQ(cellGlyph(0x41), U'A');
    EXPECT_EQ(cellGlyph(0xC9), U'╔');
    EXPECT_EQ(cellGlyph(0xE1), U'ß');
}

TEST(TerminalDisplay, ChangedRunsCoverExactlyTheChangedCells) {
    ScreenImage before;
    before.rows = 25;
    EXPECT_TRUE(changedRuns(before, before).empty());

    ScreenImage after = before;
    after.cursorColumn = 40;  // the cursor is no cell
    after.cursorVisible = false;
    EXPECT_TRUE(changedRuns(before, after).empty());

    // at() takes column, then row, while a run is row, first column, length. Columns 5 and 6 of
    // row 3 form one run; the unchanged column 7 keeps 8 apart.
    after.at(1, 1).character = 'X';
    after.at(5, 3).attribute = 0x1E;
    after.at(6, 3).character = 'Y';
    after.at(8, 3).character = 'Z';
    after.at(80, 25).character = 0xBC;
    after.at(1, 26).character = 'Q';  // below the rows shown
    EXPECT_EQ(changedRuns(before, after),
              (std::vector<CellRun>{{1, 1, 1}, {3, 5, 2}, {3, 8, 1}, {25, 80, 1}}));

    // The row count of the newer image decides: row 26 now counts, although the older image still
    // shows 25.
    after.rows = 50;
    EXPECT_EQ(changedRuns(before, after).back(), (CellRun{26, 1, 1}));
}

TEST(TerminalDisplay, RunsAFewCellsApartAreJoined) {
    const std::vector<CellRun> runs = {{3, 1, 2}, {3, 7, 1}, {3, 13, 2}, {4, 15, 1}, {4, 78, 3}};
    // The limit is the number of unchanged cells between two runs. Columns 3 to 6 are 4 cells, so
    // the first two join into length 7; columns 8 to 12 are 5 and need the higher limit. Runs
    // never join across rows, even from column 14 to 15.
    EXPECT_EQ(joinedRuns(runs, 4),
              (std::vector<CellRun>{{3, 1, 7}, {3, 13, 2}, {4, 15, 1}, {4, 78, 3}}));
    EXPECT_EQ(joinedRuns(runs, 5), (std::vector<CellRun>{{3, 1, 14}, {4, 15, 1}, {4, 78, 3}}));
    EXPECT_EQ(joinedRuns(runs, 0), runs);
    EXPECT_TRUE(joinedRuns({}, 4).empty());
}

TEST(TerminalDisplay, RowsOfTheHighResolutionMode) {
    // Rounds down to 25, 43 or 50 rows, but never below 25, so 20 lines still give 25.
    const std::pair<int, int> cases[] = {{20, 25}, {25, 25}, {42, 25}, {43, 43},
                                         {49, 43}, {50, 50}, {80, 50}};
    for (auto [lines, rows] : cases) EXPECT_EQ(availableRowsFor(lines), rows) << lines;
}

TEST(TerminalDisplay, TerminalLargeEnough) {
    EXPECT_TRUE(terminalLargeEnough(80, 25, 25));
    EXPECT_TRUE(terminalLargeEnough(120, 50, 50));
    EXPECT_FALSE(terminalLargeEnough(79, 25, 25));
    EXPECT_FALSE(terminalLargeEnough(80, 24, 25));
    EXPECT_FALSE(terminalLargeEnough(80, 49, 50));
}

TEST(TerminalDisplay, TooSmallNoticeIsWrappedToTheTerminal) {
    EXPECT_EQ(tooSmallNotice(60, 20, 25),
              (std::vector<std::string>{"Das Terminal ist zu klein: nötig sind 80 x 25 Zeichen,",
                                        "vorhanden 60 x 20. Bitte das Fenster vergrößern."}));
    EXPECT_EQ(tooSmallNotice(80, 30, 50).front(),
              "Das Terminal ist zu klein: nötig sind 80 x 50 Zeichen, vorhanden 80 x 30. Bitte");
    // The width counts characters, not bytes: a word longer than the line is cut after 8
    // characters, and the two umlaut letters in this piece take two bytes each in UTF-8.
    const auto narrow = tooSmallNotice(8, 30, 25);
    EXPECT_EQ(narrow[0], "Das");
    EXPECT_EQ(narrow[1], "Terminal");
    EXPECT_TRUE(std::find(narrow.begin(), narrow.end(), "vergröße") != narrow.end());
}

}  // namespace
}  // namespace rz
