#pragma once
// The filter menu ("Filter - Menü"): date and time range, subscriber, group or project, and the
// call-type switches of the display filters.

#include "app/program.h"

namespace rz {

/// Runs the menu until Enter (or a right click); then recomputes the filter bounds and applies
/// the filters to the list. The start date and the subscriber filter mark the configuration as
/// changed, as does switching all date and time filters off; the type switches do not.
void runFilterMenu(Program& program);

}  // namespace rz
