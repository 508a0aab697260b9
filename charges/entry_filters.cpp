/*
 * Decides whether an entry is displayed, by its type letter and by a single filter code that may
 * stand for a group, a project or a subscriber.
 */
#include "charges/entry_filters.h"

namespace rz {

bool passesTypeFilter(const FilterSettings& filter, const ChargeEntry& entry) {
    switch (entry.callType) {
        case CallType::Outgoing:
        case CallType::Compensation:
            return filter.filterOutgoing;
        case CallType::Incoming:
            return filter.filterIncoming;
        case CallType::Connected:
            return filter.filterTransferred;
        case CallType::Memory:
            return filter.filterMemory;
    }
    // Reached by letters outside the enum, which files may hold.
    return false;
}

bool passesSubscriberFilter(const FilterSettings& filter, const SubscriberGroups& groups,
                            const ChargeEntry& entry, int project) {
    const int code = filter.subscriberFilter;
    if (code == 0) return true;
    // Group codes are tested first, so 1 to 3 never select a subscriber.
    if (code <= GROUP_COUNT) return groupAdmits(groups, code, entry.subscriber, project);
    // Code 107 admits project 7; code 50 is outside the project range and falls through to
    // subscriber 50.
    const int filterProject = code - PROJECT_CODE_BASE;
    if (filterProject >= 1 && filterProject <= PROJECT_COUNT) return filterProject == project;
    return entry.subscriber == code;
}

}  // namespace rz
