#pragma once
// The quit menu ("Quit - Menü"): leave the program, change the charge file, create a new one.

#include "app/program.h"

namespace rz {

/// Asks in the window "Markierte Datensätze" whether to delete the marked entries and, on yes,
/// writes the charge file anew without them (the records beyond the store's capacity stay
/// behind them), shows how many were written and loads the store again. When writing fails the
/// file and the store are unchanged. NotOpened: the rewritten file could not be loaded again.
[[nodiscard]] ChargeLoad deleteMarkedEntries(Ui& ui, EntryStore& store,
                                             SubscriberTable& subscribers,
                                             const EntryStoreHooks& hooks);

/// Offers to delete the marked entries first, then runs the menu: Q ends the program through
/// quitProgram, W and N change the current charge file (file_menu.h); Esc, a right click and
/// every other key close the menu.
void runQuitMenu(Program& program);

}  // namespace rz
