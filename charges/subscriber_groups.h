#pragma once
// The three subscriber groups of the subscriber filter. A member value m of 1..100 stands for
// subscriber m, 101..125 for project m - 100, 0 for an empty slot. The configuration owns the
// stored bytes and copies them here.

#include <array>
#include <cstdint>

#include "charges/subscriber_table.h"

namespace rz {

struct SubscriberGroups {
    std::array<std::array<std::uint8_t, GROUP_MEMBER_COUNT>, GROUP_COUNT> members{};
};

/// True when group 1..3 has a member that is subscriber, or that is project (project 0 = none
/// never matches a project member).
bool groupAdmits(const SubscriberGroups& groups, int group, int subscriber, int project);

}  // namespace rz
