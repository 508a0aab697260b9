#include "platform/terminal_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace rz {
namespace {

constexpr TerminalColours XTERM_256{256, 65536};
constexpr TerminalColours LINUX_CONSOLE{8, 64};
constexpr TerminalColours MONOCHROME{0, 0};

// The colours a cell is shown in on a terminal with colour pairs.
ColourPair shownColours(uint8_t attribute, TerminalColours terminal) {
    const CellStyle style = cellStyle(attribute, terminal);
    for (const ColourPair& p : colourPairs(terminal)) {
        if (p.pair == style.pair) return p;
    }
    ADD_FAILURE() << "pair " << style.pair << " of attribute " << int(attribute) << " not defined";
    return {};
}

TEST(TerminalDisplay, DosColoursInTerminalOrder) {
    const int sixteen[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int dos = 0; dos < 16; ++dos) {
        EXPECT_EQ(terminalColour(dos, 16), sixteen[dos]) << dos;
        EXPECT_EQ(terminalColour(dos, 8), sixteen[dos & 7]) << dos;
    }
}

TEST(TerminalDisplay, SixteenColourTerminalShowsBrightColoursAsColours) {
    EXPECT_EQ(shownColours(0x1E, XTERM_256),
              (ColourPair{1 + 1 * 16 + 14, 11, 4}));         // yellow on blue
    EXPECT_EQ(shownColours(0x08, XTERM_256).foreground, 8);  // dark grey
    EXPECT_EQ(shownColours(0x4F, XTERM_256).background, 1);  // on red
    EXPECT_EQ(cellStyle(0x1E, XTERM_256), (CellStyle{1 + 16 + 14, false, false, false}));
    EXPECT_EQ(cellStyle(0x9E, XTERM_256), (CellStyle{1 + 16 + 14, false, true, false}));  // blink
}

TEST(TerminalDisplay, EightColourTerminalShowsBrightAsBold) {
    EXPECT_EQ(shownColours(0x1E, LINUX_CONSOLE), (ColourPair{1 + 8 + 6, 3, 4}));
    EXPECT_TRUE(cellStyle(0x1E, LINUX_CONSOLE).bold);
    EXPECT_FALSE(cellStyle(0x16, LINUX_CONSOLE).bold);
    // The one pair a 64-pair terminal lacks: light grey on light grey.
    EXPECT_EQ(cellStyle(0x7F, LINUX_CONSOLE), (CellStyle{1 + 7 * 8, true, false, false}));
}

TEST(TerminalDisplay, EveryAttributeHasADefinedPairOfItsOwn) {
    for (TerminalColours terminal :
         {XTERM_256, TerminalColours{16, 256}, TerminalColours{8, 256}}) {
        std::set<std::pair<int, bool>> seen;
        for (int attribute = 0; attribute < 128; ++attribute) {
            const CellStyle style = cellStyle(static_cast<uint8_t>(attribute), terminal);
            shownColours(static_cast<uint8_t>(attribute), terminal);
            EXPECT_LT(style.pair, terminal.pairs);
            seen.insert({style.pair, style.bold});
        }
        EXPECT_EQ(seen.size(), 128u) << terminal.colours << " colours";
    }
    for (const ColourPair& p : colourPairs(LINUX_CONSOLE)) EXPECT_LT(p.pair, 64);
}

TEST(TerminalDisplay, TerminalWithoutColoursUsesBoldAndReverse) {
    EXPECT_TRUE(colourPairs(MONOCHROME).empty());
    EXPECT_EQ(cellStyle(0x07, MONOCHROME), (CellStyle{0, false, false, false}));
    EXPECT_EQ(cellStyle(0x1F, MONOCHROME), (CellStyle{0, true, false, true}));
    EXPECT_EQ(cellStyle(0x87, MONOCHROME), (CellStyle{0, false, true, false}));
}

TEST(TerminalDisplay, CellGlyphs) {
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

    after.at(1, 1).character = 'X';
    after.at(5, 3).attribute = 0x1E;
    after.at(6, 3).character = 'Y';
    after.at(8, 3).character = 'Z';
    after.at(80, 25).character = 0xBC;
    after.at(1, 26).character = 'Q';  // below the rows shown
    EXPECT_EQ(changedRuns(before, after),
              (std::vector<CellRun>{{1, 1, 1}, {3, 5, 2}, {3, 8, 1}, {25, 80, 1}}));

    after.rows = 50;
    EXPECT_EQ(changedRuns(before, after).back(), (CellRun{26, 1, 1}));
}

TEST(TerminalDisplay, RowsOfTheHighResolutionMode) {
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
    const auto narrow = tooSmallNotice(8, 30, 25);
    EXPECT_EQ(narrow[0], "Das");
    EXPECT_EQ(narrow[1], "Terminal");
    EXPECT_TRUE(std::find(narrow.begin(), narrow.end(), "vergröße") != narrow.end());
}

}  // namespace
}  // namespace rz
