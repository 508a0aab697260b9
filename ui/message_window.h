#pragma once
// The pattern every message window follows, in two halves around its content:
//
//     openWindow(ui, {.foreground = 14, .background = 4, .left = 5, .top = 10, .right = 75,
//                     .bottom = 13}, FRAME_PLAIN, "Titel");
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
void openWindow(Ui& ui, const TextWindow& window, FrameStyle style, std::string_view title);
/// Hides the mouse pointer, restores the screen beneath the window and shows the pointer.
void closeWindow(Ui& ui);

}  // namespace rz
