#pragma once
// The call-type and subscriber tests of the display filters.

#include "charges/charge_entry.h"
#include "charges/filter_settings.h"
#include "charges/subscriber_groups.h"

namespace rz {

/// G and A follow filterOutgoing, K filterIncoming, V filterTransferred, M filterMemory; any
/// other letter never passes.
bool passesTypeFilter(const FilterSettings& filter, const ChargeEntry& entry);

/// project is the entry's project 1..25 or 0. Filter 0 admits all, 1..3 the members of that
/// group, 101..125 the entries of that project, any other value that subscriber.
bool passesSubscriberFilter(const FilterSettings& filter, const SubscriberGroups& groups,
                            const ChargeEntry& entry, int project);

}  // namespace rz
