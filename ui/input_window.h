#pragma once
// The input window ("Eingabefenster") in which every free-text input of the program is asked
// for.

#include <string>
#include <string_view>

#include "ui/ui.h"

namespace rz {

/// Shows prompt (cut to 80 characters) above a field that holds defaultText and returns the
/// text confirmed with Enter; there is no cancel. A first ordinary character replaces the
/// proposal, any other first key keeps it for editing. The input window reads the keyboard
/// only (clicks do nothing there). A new input (not a recalled one) takes a slot of the
/// history ring; the insert mode stays as the user left it.
std::string inputText(Ui& ui, std::string_view defaultText, std::string_view prompt);

}  // namespace rz
