#pragma once
// The quit menu ("Quit - Menü"): leave the program, change the charge file, create a new one.

#include "app/program.h"

namespace rz {

/// Offers to delete the marked entries first, then runs the menu: Q ends the program through
/// quitProgram, W and N change the current charge file (file_menu.h); Esc, a right click and
/// every other key close the menu.
void runQuitMenu(Program& program);

}  // namespace rz
