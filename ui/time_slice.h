#pragma once
// The program's idle step: the screen is presented and the processor given back until input
// arrives.

#include "ui/ui.h"

namespace rz {

constexpr int TIME_SLICE_MS = 50;

/// Presents the screen, gives the processor back until input arrives or about 50 ms pass
/// (not at all while keys wait in the queue), and takes the terminal's input into the
/// keyboard queue and the mouse driver.
void releaseTimeSlice(Ui& ui);

}  // namespace rz
