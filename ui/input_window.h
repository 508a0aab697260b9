#pragma once
// The input window ("Eingabefenster") in which every free-text input of the program is asked
// for.

#include <string>
#include <string_view>

#include "ui/ui.h"

namespace rz {

/// What the input window was left with: the text confirmed with Enter, or on Esc the unchanged
/// proposal with escaped set.
struct InputAnswer {
    std::string text;
    bool escaped = false;
};

/// Shows prompt (cut to 80 characters) above a field that holds defaultText and waits for Enter
/// or Esc. A first ordinary character replaces the proposal, any other first key keeps it for
/// editing. The input window reads the keyboard only (clicks do nothing there). An input
/// confirmed with Enter that was not recalled takes a slot of the history ring; the insert mode
/// stays as the user left it.
InputAnswer askInput(Ui& ui, std::string_view defaultText, std::string_view prompt);

/// askInput's text, for the callers to whom the unchanged proposal means "nothing", so that Esc
/// needs no handling of its own.
std::string inputText(Ui& ui, std::string_view defaultText, std::string_view prompt);

}  // namespace rz
