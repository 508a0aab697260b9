#pragma once
// Applying the display filters to the store: the visible list and the filtered sum. To be done
// after every load and every change of a filter, rate, factor, assignment or name.

#include "base/reporter.h"
#include "charges/cost_settings.h"
#include "charges/entry_store.h"
#include "charges/filter_settings.h"
#include "charges/subscriber_groups.h"

namespace rz {

/// Fills the visible list of store with every entry, in store order, that passes the date and
/// time, type and subscriber filters (filter bounds as computeFilterBounds left them) and sets
/// filteredSum to the sum of their G, A and M amounts. Returns how many
/// of these entries counted 0 because their units were above SUM_UNIT_LIMIT.
int fillView(EntryStore& store, const FilterSettings& filter, const SubscriberGroups& groups,
             const CostSettings& costs);

/// fillView, then message 11 for every entry that counted 0. The caller shows the last page.
void rebuildView(Reporter& reporter, EntryStore& store, const FilterSettings& filter,
                 const SubscriberGroups& groups, const CostSettings& costs);

}  // namespace rz
