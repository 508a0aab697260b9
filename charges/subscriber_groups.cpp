/*
 * Compares each filled slot with the subscriber or, above 100, with the project: member 105 admits
 * project 5.
 */
#include "charges/subscriber_groups.h"

namespace rz {

bool groupAdmits(const SubscriberGroups& groups, int group, int subscriber, int project) {
    for (const std::uint8_t m : groups.members[group - 1]) {
        if (m == 0) continue;
        if (m <= PROJECT_CODE_BASE ? m == subscriber : m - PROJECT_CODE_BASE == project) {
            return true;
        }
    }
    return false;
}

}  // namespace rz
