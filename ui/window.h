#pragma once
// Framed windows over saved screens, centred output, the main frame and the end of the program.

#include <string_view>

#include "ui/ui.h"

namespace rz {

enum FrameStyle { FRAME_PLAIN = 0, FRAME_GROW = 1, FRAME_DISSOLVE = 2 };

constexpr uint8_t SHADOW_ATTRIBUTE = 0x08;

/// 50 rows when hiRes and the display has them, else 43, else 25; shows the cursor.
void setTextMode(Ui& ui, bool hiRes);
void setCursorVisible(Ui& ui, bool on);
/// The column at which text of this length is centred in a window this wide (before clamping).
int centredColumn(int windowWidth, int length);
void writeCentred(Ui& ui, std::string_view text);
void writeCentredLine(Ui& ui, std::string_view text);
void saveScreen(Ui& ui);
void restoreScreen(Ui& ui);
int windowDepth(const Ui& ui);
/// Frame two columns outside and one row above and below the text area, which becomes the
/// active window, cleared in the given colours.
void drawWindow(Ui& ui, int foreground, int background, int left, int top, int right, int bottom,
                FrameStyle style, std::string_view title);
void drawMainFrame(Ui& ui, std::string_view title, std::string_view version);
/// Closes every window, shows the cursor, resets the mode and ends the program.
[[noreturn]] void closeUi(Ui& ui, int exitCode);

}  // namespace rz
