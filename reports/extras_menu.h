#pragma once
// The extras menu ("E" on the main screen) with its data-export and speed-dial sub-menus: the
// charge-data exports, the two distributions, the compensation help and the speed-dial exports,
// download and save.

#include <functional>

#include "charges/cost_settings.h"
#include "charges/entry_store.h"
#include "charges/filter_settings.h"
#include "charges/subscriber_table.h"
#include "config/config_state.h"
#include "directory/speed_dial_directory.h"
#include "ui/ui.h"

namespace rz {

/// What the menu needs from the folders above this one.
struct ExtrasMenuHooks {
    /// The CTS test of the COM port in effect, which may ask the user; asked only while a COM
    /// port is the receive port in effect.
    std::function<bool()> checkPbxPresent;
    /// The download of the speed-dial numbers into the PBX (its window and the whole transfer).
    std::function<void()> downloadSpeedDial;
    /// Applies the display filters again; called when the menu closes.
    std::function<void()> rebuildView;
};

/// Runs the menu until Enter (Esc, a right click), a completed export or the compensation help.
/// filters are those in effect, which the reports of the shown entries name.
void openExtrasMenu(Ui& ui, const EntryStore& store, const FilterSettings& filters,
                    const SubscriberTable& subscribers, const CostSettings& costs,
                    SpeedDialDirectory& directory, const ConfigState& config,
                    const ExtrasMenuHooks& hooks);

}  // namespace rz
