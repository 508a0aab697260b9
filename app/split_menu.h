#pragma once
// The split menu ("Splitt - Menü"): choose how the charge data are to be split or saved, then
// carry it out (charge_split.h). The choice is kept for the next opening, so Enter alone
// repeats the last split.

#include "app/program.h"

namespace rz {

/// Runs the menu until Enter (or a right click) carries out the selected mode, or Esc leaves
/// with none. While "Löschen vor Datum" stays selected from an earlier opening, its line shows
/// the date that Enter would use.
void runSplitMenu(Program& program);

}  // namespace rz
