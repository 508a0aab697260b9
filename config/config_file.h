#pragma once
// "RIREZOR.DAT": the configuration record on disk. It is read once at start-up and written
// only when the user leaves the program and agrees to save.

#include <string>

#include "charges/filter_settings.h"
#include "charges/subscriber_groups.h"
#include "charges/subscriber_table.h"
#include "config/config_state.h"
#include "ui/ui.h"

namespace rz {

inline constexpr const char* CONFIG_FILE_NAME = "RIREZOR.DAT";

enum class ConfigFileState {
    Read,                   // a whole record with a valid checksum
    Upgraded,               // the shorter record of an older version, completed with zeros
    UpgradedCheckFirmware,  // the same from a version that had no firmware setting
    NotOpened,              // the file cannot be opened (result: why)
    RecordUnreadable,       // a whole record is there but cannot be read (result: why)
    ShortRecordUnreadable,  // a shorter record cannot be read (result: why)
    ChecksumWrong,          // the record is whole but its checksum is wrong
};

struct ConfigFileRead {
    ConfigFileState state;
    int result = 0;  // I/O result for the states that name one
};

/// Reads the configuration file name into record without showing anything; record is set only
/// in the states Read, Upgraded and UpgradedCheckFirmware.
ConfigFileRead readConfigFile(const std::string& name, ConfigRecord& record);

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
