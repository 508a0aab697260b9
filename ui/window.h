#pragma once
// Framed windows over saved screens, centred output, the main frame and the end of the program.
//
// Every window follows one pattern: hideMousePointer, saveScreen, showMousePointer, drawWindow,
// write, wait, hideMousePointer, restoreScreen, showMousePointer. restoreScreen brings back the
// cells, the cursor (position, shape, visibility), the attribute and the active window exactly.

#include <string_view>

#include "ui/ui.h"

namespace rz {

enum FrameStyle { FRAME_PLAIN = 0, FRAME_GROW = 1, FRAME_DISSOLVE = 2 };

constexpr int DISSOLVE_STEPS = 32 * 128;

/// The text area of a window, inside its frame (absolute, 1-based, inclusive), and the colours
/// it is cleared in.
struct TextWindow {
    int foreground = 0, background = 0;
    int left = 1, top = 1, right = 80, bottom = 25;
};

/// The opening animations are presented in this many frames with this pause after each, so
/// that they are seen on a terminal and take about 120 ms (no real time on the test backend).
constexpr int ANIMATION_FRAMES = 6;
constexpr int ANIMATION_FRAME_MS = 20;

/// 50 rows when hiRes and the display has them, else 43, else 25; clears the screen and shows
/// the cursor.
void setTextMode(Ui& ui, bool hiRes);
void setCursorVisible(Ui& ui, bool on);
/// The column at which text of this length is centred in a window this wide, before clamping:
/// (width - 1 - length) / 2 + 1 rounded to the nearest integer, halves away from zero.
int centredColumn(int windowWidth, int length);
/// Centres text (cut to 80 characters) in the current row of the active window.
void writeCentred(Ui& ui, std::string_view text);
/// The same, then ends the line.
void writeCentredLine(Ui& ui, std::string_view text);
void saveScreen(Ui& ui);
/// Does nothing when no screen is saved.
void restoreScreen(Ui& ui);
int windowDepth(const Ui& ui);
/// One step of the dissolving frame's 11-bit feedback generator (period 2047 over 1..2047).
uint16_t nextDissolveSeed(uint16_t seed);
/// Frame two columns outside and one row above and below the text area, which becomes the
/// active window, cleared in the given colours; the current colours are then foreground on
/// background. All styles leave the same screen; windowAnimation 0 forces FRAME_PLAIN.
void drawWindow(Ui& ui, const TextWindow& window, FrameStyle style, std::string_view title);
/// The program's background screen; the active window is then the work area (5,5)-(75,rows-3).
void drawMainFrame(Ui& ui, std::string_view title, std::string_view version);
/// Closes every window, shows the cursor, resets the mode and ends the program.
[[noreturn]] void closeUi(Ui& ui, int exitCode);

}  // namespace rz
