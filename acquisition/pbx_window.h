#pragma once
// The windows in which the program answers what the PBX printed: black on white, text area
// columns 6..73 from row 7 on, plain frame.

#include <string_view>

#include "ui/ui.h"

namespace rz {

constexpr int PBX_WINDOW_LEFT = 6;
constexpr int PBX_WINDOW_TOP = 7;
constexpr int PBX_WINDOW_RIGHT = 73;

/// Opens the window with its text area down to row bottom (cursor off).
void openPbxWindow(Ui& ui, int bottom, std::string_view title);

/// Waits, idling, for J, Y or N in either case; every other key and click is ignored. True for
/// J and Y.
bool waitForYesNoKey(Ui& ui);

}  // namespace rz
