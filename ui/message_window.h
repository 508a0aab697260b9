#pragma once
// The pattern every message window follows, in two halves around its content:
//
//     openWindow(ui, 14, 4, 5, 10, 75, 13, FRAME_PLAIN, "Titel");
//     writeLine(ui.screen, "");
//     writeCentredLine(ui, cp437("erste Zeile"));
//     writeCentred(ui, cp437("Weiter mit beliebiger Taste..."));
//     waitForKey(ui, 0);   // 15 for a message that closes itself after 15 seconds
//     closeWindow(ui);

#include <string_view>

#include "ui/window.h"

namespace rz {

/// Hides the mouse pointer, saves the screen, shows the pointer, draws the window and hides
/// the cursor.
void openWindow(Ui& ui, int foreground, int background, int left, int top, int right, int bottom,
                FrameStyle style, std::string_view title);
/// Hides the mouse pointer, restores the screen beneath the window and shows the pointer.
void closeWindow(Ui& ui);

}  // namespace rz
