#pragma once
// "RIREZOR.DAT": the configuration record on disk. It is read once at start-up and written
// only when the user leaves the program and agrees to save.

#include "charges/filter_settings.h"
#include "charges/subscriber_groups.h"
#include "charges/subscriber_table.h"
#include "config/config_state.h"
#include "ui/ui.h"

namespace rz {

inline constexpr const char* CONFIG_FILE_NAME = "RIREZOR.DAT";

/// Reads "RIREZOR.DAT" from the current folder and derives the live values (also the working
/// copies in ui.settings). A missing or unreadable file gives the defaults; a file shorter than
/// a record is upgraded. Ends the program with exit code 1 after message 301 when the checksum
/// is wrong, and after the DOS-error window when a whole record cannot be read.
void loadConfiguration(Ui& ui, ConfigState& config, FilterSettings& filters,
                       SubscriberGroups& groups, SubscriberTable& subscribers);

/// Fills the record with the defaults, derives the live values, sets configChanged and
/// configMenuPending, switches to the 43/50-row mode, draws the main frame and shows the
/// first-call help.
void applyConfigDefaults(Ui& ui, ConfigState& config, FilterSettings& filters,
                         SubscriberGroups& groups, SubscriberTable& subscribers);

/// Copies the live values into the record, sets its checksum and replaces "RIREZOR.DAT" with
/// it. The new file is complete on disk before it takes the old one's place: on any error the
/// DOS-error window is shown and the old file is unchanged.
void saveConfiguration(Ui& ui, ConfigState& config, const FilterSettings& filters,
                       const SubscriberGroups& groups, const SubscriberTable& subscribers);

}  // namespace rz
