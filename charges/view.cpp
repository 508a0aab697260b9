/*
 * Walks the store once and tests each entry against the date and time, type and subscriber
 * filters. Entries that pass go into the visible list as indexes, and those that count add their
 * amount to the sum. The wrapper turns the returned overflow count into messages, so the filling
 * itself reports nothing.
 */
#include "charges/view.h"

#include "base/message_code.h"
#include "charges/cost_rules.h"
#include "charges/entry_filters.h"
#include "charges/filter_bounds.h"

namespace rz {

int fillView(EntryStore& store, const FilterSettings& filter, const SubscriberGroups& groups,
             const CostSettings& costs) {
    store.visible.clear();
    store.filteredSum = 0;
    int overflows = 0;
    for (std::size_t i = 0; i < store.entries.size(); ++i) {
        const StoredEntry& entry = store.entries[i];
        // The project is worked out first because the subscriber filter and the sum both need it.
        const int project = entryProject(entry, costs);
        if (!passesDateTimeFilter(filter, entry.record) ||
            !passesTypeFilter(filter, entry.record) ||
            !passesSubscriberFilter(filter, groups, entry.record, project)) {
            continue;
        }
        store.visible.push_back(static_cast<std::uint16_t>(i));
        // The entry stays in the visible list even when it adds nothing to the sum.
        if (!countsInSum(entry.record)) continue;
        const SumContribution sum = sumContribution(entry.record, project, costs);
        store.filteredSum += sum.amount;
        if (sum.unitOverflow) ++overflows;
    }
    return overflows;
}

void rebuildView(Reporter& reporter, EntryStore& store, const FilterSettings& filter,
                 const SubscriberGroups& groups, const CostSettings& costs) {
    for (int n = fillView(store, filter, groups, costs); n > 0; --n) {
        reporter.message(MessageCode::UnitCounterOverflow);
    }
}

}  // namespace rz
