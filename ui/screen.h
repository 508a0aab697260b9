#pragma once
// The text console the program draws on: an 80 x 50 cell buffer with an active text window,
// a cursor and a current attribute. Pure C++; the backend only presents it.

#include <cstdint>
#include <string_view>

#include "platform/screen_image.h"

namespace rz {

constexpr uint16_t HIDDEN_CURSOR_SHAPE = 0x2607;
constexpr uint16_t NORMAL_CURSOR_SHAPE = 0x0607;

struct TextRect {
    int left = 1, top = 1, right = 80, bottom = 25;  // absolute, 1-based, inclusive
};

struct Screen {
    ScreenImage image;  // cells, rows shown, absolute cursor, visibility
    TextRect window;    // active text window
    int cursorX = 1;    // relative to the window, 1-based
    int cursorY = 1;
    uint8_t attribute = 0x07;
    uint16_t cursorShape = NORMAL_CURSOR_SHAPE;
    int bellCount = 0;  // characters 7 written (the caller sounds them)
};

int screenRows(const Screen& screen);
/// Sets the active window; an invalid rectangle is ignored. The cursor goes to its top-left.
void setWindow(Screen& screen, int left, int top, int right, int bottom);
/// Cursor relative to the window; positions outside it are ignored.
void gotoXY(Screen& screen, int x, int y);
int whereX(const Screen& screen);
int whereY(const Screen& screen);
/// Foreground above 15 sets foreground value and 15 plus the blink bit.
void setTextColour(Screen& screen, int colour);
/// Keeps only the low three bits.
void setBackgroundColour(Screen& screen, int colour);
/// Writes with wrap and scroll; 7 bell, 8 backspace, 10 line feed, 13 carriage return.
void writeText(Screen& screen, std::string_view text);
/// writeText, then carriage return and line feed.
void writeLine(Screen& screen, std::string_view text);
void clearWindow(Screen& screen);
void clearToEndOfLine(Screen& screen);
/// Cell under the cursor (for shadows).
Cell readCell(const Screen& screen);
void writeCell(Screen& screen, Cell cell);
/// Absolute cell access, 1-based.
Cell cellAt(const Screen& screen, int column, int row);
void putCell(Screen& screen, int column, int row, Cell cell);

}  // namespace rz
