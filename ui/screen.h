#pragma once
// The text console the program draws on: an 80 x 50 cell buffer with an active text window,
// a cursor and a current attribute. Pure C++; the backend only presents it.
//
// Every operation keeps image.cursorColumn/cursorRow/cursorVisible current, so a backend that
// presents the image shows the cursor where the program left it.

#include <cstdint>
#include <string_view>

#include "platform/screen_image.h"

namespace rz {

/// Start line with bit 5 set: the hardware cursor is off.
constexpr uint16_t HIDDEN_CURSOR_SHAPE = 0x2607;
constexpr uint16_t NORMAL_CURSOR_SHAPE = 0x0607;
constexpr uint16_t CURSOR_OFF_BIT = 0x2000;
constexpr uint8_t BLINK_BIT = 0x80;
/// Dark grey on black: the shadow beside and below a window frame.
constexpr uint8_t SHADOW_ATTRIBUTE = 0x08;

struct TextRect {
    int left = 1, top = 1, right = 80, bottom = 25;  // absolute, 1-based, inclusive

    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool operator==(const TextRect&) const = default;
};

struct Screen {
    ScreenImage image;  // cells, rows shown, absolute cursor, visibility
    TextRect window;    // active text window
    int cursorX = 1;    // relative to the window, 1-based
    int cursorY = 1;
    uint8_t attribute = 0x07;
    uint16_t cursorShape = NORMAL_CURSOR_SHAPE;      // the hardware shape; CURSOR_OFF_BIT hides it
    bool cursorVisible = true;                       // the program's cursor flag
    uint16_t keptCursorShape = NORMAL_CURSOR_SHAPE;  // the shape to show again after hiding
    int bellCount = 0;  // characters 7 written (the caller sounds them)
};

int screenRows(const Screen& screen);
/// Selects a mode of rows (25, 43 or 50): all 50 rows blank in attribute 07h, the whole screen
/// as window, cursor at 1,1, shown in the normal shape. The current attribute is kept.
void resetTextMode(Screen& screen, int rows);
/// Sets the active window; an invalid rectangle is ignored. The cursor goes to its top-left.
void setWindow(Screen& screen, int left, int top, int right, int bottom);
/// Cursor relative to the window; positions outside it are ignored.
void gotoXY(Screen& screen, int x, int y);
int whereY(const Screen& screen);
/// Foreground above 15 sets foreground value and 15 plus the blink bit; 0..15 clear the blink.
void setTextColour(Screen& screen, int colour);
/// Keeps only the low three bits.
void setBackgroundColour(Screen& screen, int colour);
/// Writes with wrap and scroll; 7 bell, 8 backspace, 10 line feed, 13 carriage return.
void writeText(Screen& screen, std::string_view text);
/// writeText for text from files or the PBX: every byte takes one cell and shows its code-page
/// glyph, the control bytes too (7 is the cell "•", never a bell; 8, 10 and 13 do not move the
/// cursor), so a name holding one cannot shift what follows it.
void writeGlyphs(Screen& screen, std::string_view text);
/// writeText, then carriage return and line feed.
void writeLine(Screen& screen, std::string_view text);
/// The window blank in the current attribute, cursor to 1,1.
void clearWindow(Screen& screen);
/// From the cursor to the window's right edge, cursor unchanged.
void clearToEndOfLine(Screen& screen);
/// Absolute cell access, 1-based; cells outside the 80 x 50 buffer read as blank and are not
/// written.
Cell cellAt(const Screen& screen, int column, int row);
void putCell(Screen& screen, int column, int row, Cell cell);
/// A shadow cell: the cell keeps its character and takes SHADOW_ATTRIBUTE.
void shadeCell(Screen& screen, int column, int row);
void setCursorShape(Screen& screen, uint16_t shape);
/// Hiding keeps the current shape and switches the cursor off; showing sets the kept shape.
/// Nothing happens when on equals cursorVisible.
void setCursorVisible(Screen& screen, bool on);

}  // namespace rz
