#pragma once
// The filters in effect in words, as the list's info line and the overview print name them
// (code page 437): "ab 1.3.97 8:05 bis 17:30 ohne K M nur Tln Chef".

#include <string>

#include "charges/filter_settings.h"
#include "charges/subscriber_table.h"

namespace rz {

/// "ab" with the from date and time, "bis" with the to date and time, "ohne" with the types
/// left out and "nur Tln" with the subscriber's name, each only when set and every part but the
/// name followed by a blank; "" without filters.
std::string filterConditions(const FilterSettings& filters, const SubscriberTable& subscribers);

/// The line that tells which filters the overview was printed with: "Gebühren " and the
/// filterConditions (without the line end).
std::string filterDescription(const FilterSettings& filters, const SubscriberTable& subscribers);

}  // namespace rz
