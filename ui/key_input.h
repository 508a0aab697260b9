#pragma once
// Keys as the windows read them: waiting for one, looking whether one waits, reading one, and
// the shift state.

#include <cstdint>

#include "ui/ui.h"

namespace rz {

/// seconds 0 waits without timeout. Keys typed before the call do not end it; the key or click
/// that ended the wait is consumed.
void waitForKey(Ui& ui, int seconds);
/// The keyboard's shift flags (platform/keyboard.h), from the last key or mouse event.
uint8_t shiftState(const Ui& ui);
/// True when a character is waiting in the keyboard queue; does not poll the terminal (only
/// releaseTimeSlice and readKey take new input).
bool keyPressed(Ui& ui);
/// One character of the keyboard queue (an extended key as 0, then its scan code); waits for
/// it when none is waiting (presenting the screen and taking input, but turning no mouse
/// buttons into keys).
uint8_t readKey(Ui& ui);

}  // namespace rz
