/*
 * Checks the overlapping windows: saving and restoring the console, frames with title and shadow,
 * the animated styles, centring, text modes and closing down. A window is opened by saveScreen and
 * then drawWindow, in that order, because the save must hold what lies beneath; restoreScreen
 * takes the newest save off the stack. drawWindow gets the text area, and the frame lies two
 * columns and one row outside it, with the shadow one cell further right and down.
 */
#include "ui/window.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "tests/support/headless_ui.h"

namespace rz {
namespace {

// Takes a string rather than a char, since a box character is several bytes in UTF-8.
std::string repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Everything restoreScreen must bring back.
struct ConsoleState {
    // Copies the values, so later drawing cannot change a state already recorded.
    explicit ConsoleState(const Screen& s)
        : cells(s.image.cells),
          window(s.window),
          cursorX(s.cursorX),
          cursorY(s.cursorY),
          attribute(s.attribute),
          cursorShape(s.cursorShape),
          cursorVisible(s.cursorVisible),
          imageCursor{s.image.cursorColumn, s.image.cursorRow, s.image.cursorVisible} {}
    // Compares member by member, so a difference in a single cell or flag makes two states
    // unequal.
    bool operator==(const ConsoleState&) const = default;

    // Covers the whole buffer, including rows that a 25-row mode does not show.
    std::array<Cell, SCREEN_CELL_COUNT> cells;
    TextRect window;
    int cursorX, cursorY;
    uint8_t attribute;
    uint16_t cursorShape;
    bool cursorVisible;
    // The cursor as the image shows it, in screen positions; cursorX and cursorY are relative to
    // the window, and a restore must bring back both.
    std::tuple<int, int, bool> imageCursor;
};

// A busy background of varied characters and attributes, so that shadows and restored cells
// show what was beneath them.
void fillPattern(Screen& screen) {
    // Runs to SCREEN_MAX_ROWS, so rows below the visible ones are filled as well. Cell (1, 1) gets
    // 'C' with attribute 8, and the cell to its right or below it differs in both.
    for (int row = 1; row <= SCREEN_MAX_ROWS; ++row)
        for (int column = 1; column <= SCREEN_COLUMNS; ++column)
            putCell(screen, column, row,
                    Cell{static_cast<uint8_t>('A' + (column + row) % 26),
                         static_cast<uint8_t>((column * 7 + row) % 256)});
}

TEST(Window, ThreeNestedWindowsRestoreEveryIntermediateState) {
    HeadlessUi h;
    Screen& s = h.ui.screen;
    fillPattern(s);
    // Window, cursor and colours are moved away from their starting values, so that a restore
    // which merely reset them would be noticed.
    setWindow(s, 3, 4, 60, 20);
    gotoXY(s, 7, 5);
    setTextColour(s, 11);
    setBackgroundColour(s, 2);
    // states[n] is the console with n windows open, taken after their text was written.
    std::vector<ConsoleState> states{ConsoleState(s)};

    saveScreen(h.ui);
    drawWindow(h.ui,
               {.foreground = 15, .background = 1, .left = 10, .top = 5, .right = 50, .bottom = 12},
               FRAME_PLAIN, "Eins");
    writeLine(s, "erste Zeile");
    writeText(s, "und weiter");
    states.emplace_back(s);

    saveScreen(h.ui);
    drawWindow(h.ui,
               {.foreground = 0, .background = 7, .left = 20, .top = 8, .right = 70, .bottom = 15},
               FRAME_GROW, "Zwei");
    // Hidden in the second window, the cursor must be hidden again once the third is closed.
    setCursorVisible(h.ui, false);
    gotoXY(s, 3, 4);
    writeText(s, "zwei");
    states.emplace_back(s);

    saveScreen(h.ui);
    drawWindow(h.ui,
               {.foreground = 14, .background = 4, .left = 5, .top = 2, .right = 30, .bottom = 22},
               FRAME_DISSOLVE, "Drei");
    // This state is not recorded, as no restore leads back to it.
    writeText(s, "drei");
    EXPECT_EQ(windowDepth(h.ui), 3);

    for (int depth = 2; depth >= 0; --depth) {
        restoreScreen(h.ui);
        EXPECT_EQ(windowDepth(h.ui), depth);
        EXPECT_TRUE(ConsoleState(s) == states[depth]) << "after closing down to depth " << depth;
    }
    restoreScreen(h.ui);  // empty stack: nothing happens
    EXPECT_TRUE(ConsoleState(s) == states[0]);
}

TEST(Window, CursorVisibilityComesBackAsItWasWhenTheWindowOpened) {
    HeadlessUi h;
    // Visible at opening, hidden inside, so visible after closing.
    saveScreen(h.ui);
    drawWindow(h.ui,
               {.foreground = 15, .background = 0, .left = 10, .top = 5, .right = 30, .bottom = 8},
               FRAME_PLAIN, "");
    EXPECT_TRUE(h.ui.screen.image.cursorVisible);
    setCursorVisible(h.ui, false);
    EXPECT_FALSE(h.ui.screen.image.cursorVisible);
    EXPECT_EQ(h.ui.screen.cursorShape, HIDDEN_CURSOR_SHAPE);
    restoreScreen(h.ui);
    EXPECT_TRUE(h.ui.screen.cursorVisible);
    EXPECT_TRUE(h.ui.screen.image.cursorVisible);

    // The reverse: hidden at opening, shown inside, so hidden after closing.
    setCursorVisible(h.ui, false);
    saveScreen(h.ui);
    drawWindow(h.ui,
               {.foreground = 15, .background = 0, .left = 10, .top = 5, .right = 30, .bottom = 8},
               FRAME_PLAIN, "");
    EXPECT_FALSE(h.ui.screen.image.cursorVisible);  // drawing does not show a hidden cursor
    setCursorVisible(h.ui, true);
    restoreScreen(h.ui);
    EXPECT_FALSE(h.ui.screen.cursorVisible);
    EXPECT_FALSE(h.ui.screen.image.cursorVisible);
    setCursorVisible(h.ui, true);
    EXPECT_EQ(h.ui.screen.cursorShape, NORMAL_CURSOR_SHAPE);
}

TEST(Window, PlainFrameWithTitleShadowAndActiveTextArea) {
    HeadlessUi h;
    drawWindow(h.ui,
               {.foreground = 15, .background = 0, .left = 5, .top = 7, .right = 75, .bottom = 10},
               FRAME_PLAIN, ">> Abfrage <<");
    // Frame columns 3..77, rows 6..11; shadow in column 78 and row 12.
    const std::string inner = "  ║" + std::string(73, ' ') + "║";
    // The 73 inner columns of the top line are 28 + 17 + 28, where 17 is the 13-character title
    // with two marks and two blanks.
    EXPECT_EQ(screenText(h.ui, 5, 12),
              "\n  ╔" + repeat("═", 28) + "╡ >> Abfrage << ╞" + repeat("═", 28) + "╗\n" + inner +
                  "\n" + inner + "\n" + inner + "\n" + inner + "\n  ╚" + repeat("═", 73) + "╝\n\n");
    // The shadow starts one row below the frame's top and one column right of its left edge, so
    // (78, 6) and (3, 12) keep their 0x07.
    for (int row = 7; row <= 12; ++row) EXPECT_EQ(attributeAt(h.ui, 78, row), SHADOW_ATTRIBUTE);
    for (int column = 4; column <= 78; ++column)
        EXPECT_EQ(attributeAt(h.ui, column, 12), SHADOW_ATTRIBUTE);
    EXPECT_EQ(attributeAt(h.ui, 3, 12), 0x07);
    EXPECT_EQ(attributeAt(h.ui, 79, 12), 0x07);
    EXPECT_EQ(attributeAt(h.ui, 78, 6), 0x07);
    EXPECT_EQ(attributeAt(h.ui, 3, 6), 0x0F);
    EXPECT_EQ(attributeAt(h.ui, 4, 7), 0x0F);  // the margin column is cleared too

    const Screen& s = h.ui.screen;
    EXPECT_EQ(s.window, (TextRect{5, 7, 75, 10}));
    EXPECT_EQ(s.attribute, 0x0F);
    EXPECT_EQ(s.image.cursorColumn, 5);
    EXPECT_EQ(s.image.cursorRow, 7);
    EXPECT_TRUE(s.image.cursorVisible);
}

TEST(Window, ShadowKeepsTheCharacterBeneath) {
    HeadlessUi h;
    fillPattern(h.ui.screen);
    // (30, 9) is the corner where the shadow's column and row meet. The cell is copied before
    // drawing, as its attribute is overwritten.
    const Cell beneath = cellAt(h.ui.screen, 30, 9);  // frame 8..29 x 4..8
    drawWindow(h.ui,
               {.foreground = 15, .background = 1, .left = 10, .top = 5, .right = 27, .bottom = 7},
               FRAME_PLAIN, "");
    EXPECT_EQ(cellAt(h.ui.screen, 30, 9), (Cell{beneath.character, SHADOW_ATTRIBUTE}));
}

TEST(Window, AllStylesLeaveTheSameScreen) {
    struct Area {
        int left, top, right, bottom;
    };
    // Wide, tall and narrow, nearly the whole 50 rows, a single cell, and one below row 25. The
    // third has its frame in columns 1..79 and rows 1..49, so its shadow just fits at column 80
    // and row 50.
    for (const Area a : {Area{5, 7, 75, 10}, Area{30, 3, 33, 20}, Area{3, 2, 77, 48},
                         Area{10, 10, 10, 10}, Area{40, 30, 60, 45}}) {
        SCOPED_TRACE(testing::Message()
                     << a.left << "," << a.top << "-" << a.right << "," << a.bottom);
        std::vector<ConsoleState> results;
        for (FrameStyle style : {FRAME_PLAIN, FRAME_GROW, FRAME_DISSOLVE}) {
            // A fresh console for each style, since state left by the style before could hide or
            // fake a difference.
            HeadlessUi h;
            h.backend.setAvailableRows(50);
            // Must come before drawing, because two of the areas reach below row 25.
            setTextMode(h.ui, true);
            fillPattern(h.ui.screen);
            drawWindow(h.ui,
                       {.foreground = 14,
                        .background = 4,
                        .left = a.left,
                        .top = a.top,
                        .right = a.right,
                        .bottom = a.bottom},
                       style, "Titel");
            results.emplace_back(h.ui.screen);
        }
        EXPECT_TRUE(results[1] == results[0]) << "growing frame differs";
        EXPECT_TRUE(results[2] == results[0]) << "dissolving frame differs";
    }
}

TEST(Window, DissolveSeedFollowsTheFeedbackSequenceAcrossWindows) {
    // These steps shift right by one and set 0x0400 when the feedback bit is 1: 0x0123 gives
    // 0x0091 + 0x0400 = 0x0491, while 0x0648 gives plain 0x0324.
    EXPECT_EQ(nextDissolveSeed(0x0123), 0x0491);
    EXPECT_EQ(nextDissolveSeed(0x0491), 0x0648);
    EXPECT_EQ(nextDissolveSeed(0x0648), 0x0324);
    uint16_t seed = 0x0123;
    int period = 0;
    // Eleven bits have 2047 values other than 0, and a period of 2047 means that the sequence
    // visits each of them once. The ASSERTs leave the test when a value is out of range; a seed
    // stuck at 0 would otherwise keep the loop running.
    do {
        seed = nextDissolveSeed(seed);
        ASSERT_GE(seed, 1);
        ASSERT_LE(seed, 2047);
        ++period;
    } while (seed != 0x0123);
    EXPECT_EQ(period, 2047);

    HeadlessUi h;
    EXPECT_EQ(h.ui.windows.dissolveSeed, 0x0123);
    drawWindow(h.ui,
               {.foreground = 15, .background = 1, .left = 10, .top = 5, .right = 30, .bottom = 8},
               FRAME_DISSOLVE, "");
    // 4096 steps are two full periods and two steps.
    EXPECT_EQ(h.ui.windows.dissolveSeed, 0x0648);
    drawWindow(h.ui,
               {.foreground = 15, .background = 1, .left = 10, .top = 5, .right = 30, .bottom = 8},
               FRAME_PLAIN, "");
    // A plain frame takes no steps from the sequence.
    EXPECT_EQ(h.ui.windows.dissolveSeed, 0x0648);
    drawWindow(h.ui,
               {.foreground = 15, .background = 1, .left = 10, .top = 5, .right = 30, .bottom = 8},
               FRAME_DISSOLVE, "");
    // The second dissolve carries on from where the first stopped instead of starting at 0x0123
    // again.
    EXPECT_EQ(h.ui.windows.dissolveSeed, nextDissolveSeed(nextDissolveSeed(0x0648)));
}

TEST(Window, AnimationIsPresentedBrieflyAndNoAnimationForcesThePlainFrame) {
    for (FrameStyle style : {FRAME_GROW, FRAME_DISSOLVE}) {
        HeadlessUi h;
        drawWindow(
            h.ui,
            {.foreground = 15, .background = 1, .left = 5, .top = 5, .right = 75, .bottom = 20},
            style, "");
        // Intermediate pictures do reach the display, yet the whole opening stays within 150 ms of
        // simulated time.
        EXPECT_GE(h.backend.presentCount(), 3);
        EXPECT_LE(h.backend.elapsedMs(), 150);
    }
    for (FrameStyle style : {FRAME_GROW, FRAME_DISSOLVE}) {
        HeadlessUi h;
        // With 0 there are no pictures, no time passes and the seed stays put, which shows that
        // the animated drawing is not run at all.
        h.ui.settings.windowAnimation = 0;
        drawWindow(
            h.ui,
            {.foreground = 15, .background = 1, .left = 5, .top = 5, .right = 75, .bottom = 20},
            style, "");
        EXPECT_EQ(h.backend.presentCount(), 0);
        EXPECT_EQ(h.backend.elapsedMs(), 0);
        EXPECT_EQ(h.ui.windows.dissolveSeed, 0x0123);
    }
}

TEST(Window, CentredColumnRoundsHalvesAwayFromZero) {
    struct Case {
        int width, length, column;
    };
    // The expected column is (width + 1 - length) / 2, rounded after the division: 80 and 10 give
    // 35.5, so 36; 10 and 12 give -0.5, so -1. Text longer than the width gets 0 or less, which is
    // no valid column, so whoever writes it has to start at 1 instead.
    for (const Case c :
         {Case{71, 20, 26}, Case{80, 10, 36}, Case{80, 79, 1}, Case{80, 80, 1}, Case{80, 81, 0},
          Case{10, 12, -1}, Case{10, 13, -1}, Case{10, 14, -2}, Case{61, 0, 31}}) {
        EXPECT_EQ(centredColumn(c.width, c.length), c.column) << c.width << " " << c.length;
    }
}

TEST(Window, CentredTextNeverStartsLeftOfTheWindow) {
    HeadlessUi h;
    // A title exactly as wide as the frame (columns 8..27) starts at its first column.
    drawWindow(h.ui,
               {.foreground = 15, .background = 1, .left = 10, .top = 5, .right = 25, .bottom = 6},
               FRAME_PLAIN, "1234567890123456");
    // 16 characters plus two marks and two blanks make 20, the width of the frame.
    EXPECT_EQ(screenRow(h.ui, 4, 8, 27), "╡ 1234567890123456 ╞");

    setWindow(h.ui.screen, 11, 10, 30, 12);
    writeCentredLine(h.ui, "abc");  // width 20: (20 - 1 - 3) / 2 + 1 = 9
    // Centring would give (21 - 25) / 2 = -2. The text starts at column 1 instead, so 20
    // characters fill screen row 11 and 5 wrap to row 12.
    writeCentred(h.ui, std::string(25, 'x'));
    EXPECT_EQ(screenRow(h.ui, 10, 11, 30), "        abc         ");
    EXPECT_EQ(screenRow(h.ui, 11, 11, 30), std::string(20, 'x'));
    EXPECT_EQ(screenRow(h.ui, 12, 11, 15), "xxxxx");
}

TEST(Window, FiftyRowModeKeepsTheLowerRowsAndTwentyFiveRowModeCopiesThemToo) {
    for (int rows : {25, 50}) {
        HeadlessUi h;
        h.backend.setAvailableRows(50);
        setTextMode(h.ui, rows == 50);
        EXPECT_EQ(screenRows(h.ui.screen), rows);
        // Row 40 is out of sight with 25 rows, yet the buffer holds it and the save must cover it.
        putCell(h.ui.screen, 80, 40, Cell{'Z', 0x1E});
        saveScreen(h.ui);
        putCell(h.ui.screen, 80, 40, Cell{'-', 0x07});
        restoreScreen(h.ui);
        EXPECT_EQ(cellAt(h.ui.screen, 80, 40), (Cell{'Z', 0x1E}));
    }
}

TEST(Window, TextModeTakesTheRowsTheDisplayHas) {
    struct Case {
        int available, rows;
    };
    // The largest of 50, 43 and 25 rows that fits is taken, so 49 gives 43 and 42 gives 25.
    // Switching back gives 25 whatever the display has.
    for (const auto [available, rows] :
         {Case{80, 50}, Case{50, 50}, Case{49, 43}, Case{43, 43}, Case{42, 25}}) {
        HeadlessUi h;
        h.backend.setAvailableRows(available);
        setTextMode(h.ui, true);
        EXPECT_EQ(screenRows(h.ui.screen), rows);
        EXPECT_EQ(h.ui.screen.window, (TextRect{1, 1, 80, rows}));
        setTextMode(h.ui, false);
        EXPECT_EQ(screenRows(h.ui.screen), 25);
    }
}

TEST(Window, MainFrameWithAndWithoutVersion) {
    HeadlessUi h;
    // Background 4 must give way to the frame's own background 1.
    h.ui.screen.attribute = 0x4F;
    // The last character of the version text is not shown: "5.33x" appears as 5.33.
    drawMainFrame(h.ui, cp437("Gebührenauswertung für Euracom (Linux)"), "5.33x");
    EXPECT_EQ(screenRow(h.ui, 1), "╔" + repeat("═", 78) + "╗");
    EXPECT_EQ(screenRow(h.ui, 2),
              "║      Gebührenauswertung für Euracom (Linux)   Version: 5.33 von ZELKOW       ║");
    EXPECT_EQ(screenRow(h.ui, 3), "╠" + repeat("═", 78) + "╣");
    for (int row = 4; row <= 23; ++row)
        EXPECT_EQ(screenRow(h.ui, row), "║" + std::string(78, ' ') + "║");
    EXPECT_EQ(screenRow(h.ui, 24), "╚" + repeat("═", 78) + "╝");
    EXPECT_EQ(screenRow(h.ui, 25), "");
    EXPECT_EQ(attributeAt(h.ui, 40, 25), 0x1F);  // cleared before the text colour was set
    EXPECT_EQ(attributeAt(h.ui, 1, 1), 0x1E);
    EXPECT_EQ(h.ui.screen.window, (TextRect{5, 5, 75, 22}));

    // An empty version leaves out the label and centres the title: 20 + 38 + 20 = 78 inner
    // columns.
    drawMainFrame(h.ui, cp437("Gebührenauswertung für Euracom (Linux)"), "");
    EXPECT_EQ(screenRow(h.ui, 2), "║" + std::string(20, ' ') +
                                      "Gebührenauswertung für Euracom (Linux)" +
                                      std::string(20, ' ') + "║");
}

TEST(Window, CloseUiClosesEveryWindowAndEndsWithTheExitCode) {
    HeadlessUi h;
    h.backend.setAvailableRows(43);
    setTextMode(h.ui, true);
    saveScreen(h.ui);
    drawWindow(h.ui,
               {.foreground = 15, .background = 1, .left = 10, .top = 5, .right = 30, .bottom = 8},
               FRAME_PLAIN, "A");
    // Hidden while the first window is open, so closing down must make the cursor visible again.
    setCursorVisible(h.ui, false);
    saveScreen(h.ui);
    drawWindow(h.ui,
               {.foreground = 15, .background = 1, .left = 12, .top = 6, .right = 32, .bottom = 9},
               FRAME_PLAIN, "B");
    try {
        // On the headless console the end of the program arrives as an exception, so the FAIL
        // below is reached only if closeUi returns.
        closeUi(h.ui, 3);
        FAIL() << "closeUi returned";
    } catch (const ProgramEnded& end) {
        EXPECT_EQ(end.code, 3);
    }
    EXPECT_EQ(windowDepth(h.ui), 0);
    // The 43-row mode stays in force, and its 43 rows are all blank.
    EXPECT_EQ(screenRows(h.ui.screen), 43);
    EXPECT_EQ(screenText(h.ui), std::string(43, '\n'));
    EXPECT_TRUE(h.ui.screen.image.cursorVisible);

    // With no window open, closeUi still changes the attribute to 0x0F before it ends the program.
    HeadlessUi plain;
    plain.ui.screen.attribute = 0x1E;
    EXPECT_THROW(closeUi(plain.ui, 1), ProgramEnded);
    EXPECT_EQ(plain.ui.screen.attribute, 0x0F);
}

}  // namespace
}  // namespace rz
