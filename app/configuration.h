#pragma once
// The configuration file as the program uses it: read at the start, with the windows of a
// first start, and saved at the end with its notice.

#include "charges/filter_settings.h"
#include "charges/subscriber_groups.h"
#include "charges/subscriber_table.h"
#include "config/config_file.h"
#include "config/config_state.h"
#include "ui/ui.h"

namespace rz {

/// loadConfiguration through ui's windows; the colours and the sound go into ui.settings. With
/// the defaults the screen switches to the 43/50-row mode, the main frame is drawn and the
/// first-call help is shown. The program cannot go on after ChecksumWrong or Unreadable.
[[nodiscard]] ConfigLoad startConfiguration(Ui& ui, ConfigState& config, FilterSettings& filters,
                                            SubscriberGroups& groups, SubscriberTable& subscribers);

/// saveConfiguration through ui's windows; once written, the notice "Konfi-File geschrieben."
/// with a beep for half a second.
void saveConfigurationWithNotice(Ui& ui, ConfigState& config, const FilterSettings& filters,
                                 const SubscriberGroups& groups,
                                 const SubscriberTable& subscribers);

}  // namespace rz
