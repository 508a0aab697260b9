#pragma once
// "RIREZOR.DAT": the configuration record on disk. It is read once at start-up and written
// only when the user leaves the program and agrees to save.

#include "base/reporter.h"
#include "charges/filter_settings.h"
#include "charges/subscriber_groups.h"
#include "charges/subscriber_table.h"
#include "config/config_state.h"

namespace rz {

inline constexpr const char* CONFIG_FILE_NAME = "RIREZOR.DAT";

enum class ConfigLoad {
    Read,           // the file's record (one of an older, shorter file upgraded)
    Defaults,       // no readable file: the defaults (applyConfigDefaults)
    ChecksumWrong,  // message 301 reported: the program cannot go on with this file
    Unreadable,     // a whole record that cannot be read, reported: nor with this one
};

/// Reads "RIREZOR.DAT" from the current folder and derives the live values. A missing or
/// unreadable file gives the defaults after its DOS error; a file shorter than a record is
/// upgraded (message 401). A wrong checksum is reported with message 301, a whole record that
/// cannot be read with its DOS error; the record is not taken then.
[[nodiscard]] ConfigLoad loadConfiguration(Reporter& reporter, ConfigState& config,
                                           FilterSettings& filters, SubscriberGroups& groups,
                                           SubscriberTable& subscribers);

/// Fills the record with the defaults, derives the live values and sets configChanged and
/// configMenuPending.
void applyConfigDefaults(ConfigState& config, FilterSettings& filters, SubscriberGroups& groups,
                         SubscriberTable& subscribers);

/// Copies the live values into the record, sets its checksum and replaces "RIREZOR.DAT" with
/// it. The new file is complete on disk before it takes the old one's place: on any error it
/// is reported, the old file is unchanged and the result is false.
[[nodiscard]] bool saveConfiguration(Reporter& reporter, ConfigState& config,
                                     const FilterSettings& filters, const SubscriberGroups& groups,
                                     const SubscriberTable& subscribers);

}  // namespace rz
