#pragma once
// The one yes/no question window of the program.

#include <string_view>

#include "ui/ui.h"

namespace rz {

/// Waits for J, Y or N (typed or clicked on the buttons); no default and no cancel.
bool askYesNo(Ui& ui, std::string_view question, bool beep);

}  // namespace rz
