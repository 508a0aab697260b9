/*
 * Checks the text screen: the colour byte, writing with and without control characters, clearing,
 * window limits and shading. Two coordinate systems meet here: putCell, cellAt, shadeCell and the
 * image cursor count from the screen's corner, whereas gotoXY, cursorX and whereY count from the
 * current window's, both starting at 1. Writing uses the attribute set beforehand and moves the
 * cursor, so the order of setWindow, attribute and write matters.
 */
#include "ui/screen.h"

#include <gtest/gtest.h>

#include "tests/support/headless_ui.h"

namespace rz {
namespace {

// The low four bits hold the text colour, the next three the background and the top bit blink.
// Text colour 30 is 14 after masking with 15, and blink is added, so 0x17 becomes 0x9E; background
// 12 is cut to 4, so 0x9E becomes 0xCE.
TEST(Screen, ColourRules) {
    struct Case {
        uint8_t before;
        bool foreground;
        int colour;
        uint8_t after;
    };
    for (const Case c : {
             Case{0x17, true, 14, 0x1E},
             Case{0x17, true, 30, 0x9E},  // above 15: value and 15, plus blink
             Case{0x9E, true, 5, 0x15},   // 0..15 clear the blink bit
             Case{0x17, true, 16, 0x90},
             Case{0x1E, false, 4, 0x4E},
             Case{0x9E, false, 12, 0xCE},  // only the low three bits, blink kept
             Case{0x4E, false, 8, 0x0E},
         }) {
        Screen s;
        s.attribute = c.before;
        if (c.foreground)
            setTextColour(s, c.colour);
        else
            setBackgroundColour(s, c.colour);
        EXPECT_EQ(s.attribute, c.after) << int(c.before) << " " << c.colour;
    }
}

TEST(Screen, WritingWrapsAtTheWindowEdgeAndScrollsTheWindowOnly) {
    HeadlessUi h;
    Screen& s = h.ui.screen;
    putCell(s, 15, 5, Cell{'#', 0x07});
    // Five columns by two rows, so ten characters fill it. The # in column 15 stands just outside
    // and must not scroll along.
    setWindow(s, 10, 5, 14, 6);
    s.attribute = 0x1F;
    writeText(s, "abcdefghij");
    // The tenth character filled the window's last cell: the window has scrolled.
    EXPECT_EQ(screenRow(h.ui, 5, 10, 15), "fghij#");
    EXPECT_EQ(screenRow(h.ui, 6, 10, 15), "      ");
    // The blank row scrolled in takes the current attribute.
    EXPECT_EQ(attributeAt(h.ui, 12, 6), 0x1F);
    EXPECT_EQ(s.cursorX, 1);
    EXPECT_EQ(whereY(s), 2);
    writeText(s, "k");
    EXPECT_EQ(screenRow(h.ui, 6, 10, 14), "k    ");
    // Window column 2 is screen column 10 + 2 - 1 = 11.
    EXPECT_EQ(s.image.cursorColumn, 11);
    EXPECT_EQ(s.image.cursorRow, 6);
}

TEST(Screen, ControlCharacters) {
    HeadlessUi h;
    Screen& s = h.ui.screen;
    setWindow(s, 1, 1, 20, 3);
    // Backspace steps back onto the c, and X then overwrites it.
    writeText(s, "abc\bX");
    EXPECT_EQ(screenRow(h.ui, 1), "abX");
    writeText(s, "\nY");  // line feed keeps the column
    EXPECT_EQ(screenRow(h.ui, 2), "   Y");
    writeText(s, "\rZ\a");
    EXPECT_EQ(screenRow(h.ui, 2), "Z  Y");
    EXPECT_EQ(s.bellCount, 1);
    gotoXY(s, 1, 1);
    writeText(s, "\b");  // no backspace beyond the left edge
    EXPECT_EQ(s.cursorX, 1);
    clearWindow(s);
    writeLine(s, "1");
    writeLine(s, "2");
    writeLine(s, "3");  // the third line end scrolls
    EXPECT_EQ(screenText(h.ui, 1, 3), "2\n3\n\n");
}

TEST(Screen, GlyphsTakeOneCellEachControlBytesToo) {
    HeadlessUi h;
    Screen& s = h.ui.screen;
    setWindow(s, 1, 1, 10, 2);
    s.attribute = 0x1E;
    writeGlyphs(s, "a\a\b\n\rb\t\x1B\x7F");
    // Bell, backspace, line feed, CR, TAB, ESC and DEL show their code-page glyphs in place.
    EXPECT_EQ(screenRow(h.ui, 1), "a•◘◙♪b○←⌂");
    EXPECT_EQ(characterAt(h.ui, 2, 1), 0x07);
    EXPECT_EQ(attributeAt(h.ui, 2, 1), 0x1E);
    EXPECT_EQ(screenRow(h.ui, 2), "");
    EXPECT_EQ(s.bellCount, 0);
    EXPECT_EQ(s.cursorX, 10);
    EXPECT_EQ(s.image.cursorColumn, 10);
    // Nine bytes left the cursor in column 10; c fills this last cell, so d lands on row 2.
    writeGlyphs(s, "cd");  // wraps at the window edge as writeText does
    EXPECT_EQ(screenRow(h.ui, 1), "a•◘◙♪b○←⌂c");
    EXPECT_EQ(screenRow(h.ui, 2), "d");
    EXPECT_EQ(whereY(s), 2);
}

TEST(Screen, ClearWindowAndClearToEndOfLine) {
    HeadlessUi h;
    Screen& s = h.ui.screen;
    // The x in column 1 of all 25 rows shows later that clearing rows 2..3 spares rows 1 and 4.
    for (int row = 1; row <= 25; ++row) putCell(s, 1, row, Cell{'x', 0x07});
    setWindow(s, 1, 2, 10, 3);
    writeText(s, "0123456789abc");
    gotoXY(s, 4, 1);
    s.attribute = 0x20;
    clearToEndOfLine(s);
    EXPECT_EQ(screenRow(h.ui, 2), "012");
    EXPECT_EQ(attributeAt(h.ui, 10, 2), 0x20);
    EXPECT_EQ(attributeAt(h.ui, 11, 2), 0x07);
    EXPECT_EQ(s.cursorX, 4);
    clearWindow(s);
    EXPECT_EQ(screenText(h.ui, 1, 4), "x\n\n\nx\n");
    EXPECT_EQ(attributeAt(h.ui, 5, 3), 0x20);
    EXPECT_EQ(s.cursorX, 1);
    EXPECT_EQ(whereY(s), 1);
}

TEST(Screen, InvalidWindowsAndPositionsAreIgnored) {
    Screen s;
    setWindow(s, 5, 5, 20, 10);
    gotoXY(s, 3, 2);
    // In turn: left below 1, right before left, right beyond 80, bottom above top, and bottom
    // beyond the 25 rows.
    for (const TextRect r : {TextRect{0, 1, 10, 10}, TextRect{10, 1, 9, 10}, TextRect{1, 1, 81, 10},
                             TextRect{1, 5, 10, 4}, TextRect{1, 1, 80, 26}}) {
        setWindow(s, r.left, r.top, r.right, r.bottom);
        EXPECT_EQ(s.window, (TextRect{5, 5, 20, 10}));
    }
    // The window is 16 columns by 6 rows, so 17, 7 and 0 are each one step outside.
    gotoXY(s, 17, 1);
    gotoXY(s, 1, 7);
    gotoXY(s, 0, 1);
    EXPECT_EQ(s.cursorX, 3);
    EXPECT_EQ(whereY(s), 2);
    EXPECT_EQ(s.image.cursorColumn, 7);
    EXPECT_EQ(s.image.cursorRow, 6);
}

TEST(Screen, AShadowCellKeepsItsCharacterAndLeavesTheCursor) {
    Screen s;
    setWindow(s, 10, 10, 20, 12);
    gotoXY(s, 2, 3);
    // Screen cell (11, 12) is also where the window cursor at (2, 3) stands, so shading happens
    // right under it.
    putCell(s, 11, 12, Cell{'q', 0x1E});
    putCell(s, 12, 12, Cell{'r', 0x1E});
    shadeCell(s, 11, 12);
    EXPECT_EQ(cellAt(s, 11, 12), (Cell{'q', SHADOW_ATTRIBUTE}));
    EXPECT_EQ(cellAt(s, 12, 12), (Cell{'r', 0x1E}));
    EXPECT_EQ(s.cursorX, 2);
    EXPECT_EQ(s.cursorY, 3);
    shadeCell(s, 81, 1);                  // outside the buffer: nothing is written
    EXPECT_EQ(cellAt(s, 81, 1), Cell{});  // and it reads as blank
}

}  // namespace
}  // namespace rz
