#pragma once
// The colour set-up screen of the configuration menu: a preview of the charge list and the
// file chooser in the working colours, changed with the digit keys.

#include "config/config_state.h"
#include "ui/ui.h"

namespace rz {

/// Draws in the active window (the menu's) until Enter or Escape. "1"/"2" raise/lower the
/// highlight colour, "3"/"4" the list text, "5"/"6" the list background, "7"/"8" the chooser
/// text and "9"/"0" the chooser background (15 + 1 gives 0, 0 - 1 gives 15); the preview shows
/// each change at once. Enter (or the right mouse button) copies the five working colours into
/// the record; Escape (or the left mouse button) takes them back from the record.
void runColourSetup(Ui& ui, ConfigState& config);

}  // namespace rz
