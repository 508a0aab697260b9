#pragma once
// Subscriber codes and their short names. A code is what an entry's subscriber byte and the
// subscriber filter hold: 10..99 the PBX extensions, 1..3 the groups, 101..125 the projects,
// 5 every other reported value, 255 the PBX's "AVA".

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rz {

constexpr int SUBSCRIBER_CODE_COUNT = 256;
constexpr int SUBSCRIBER_NAME_CAPACITY = 5;
constexpr int FIRST_EXTENSION = 10;
constexpr int LAST_EXTENSION = 99;
constexpr int GROUP_COUNT = 3;
constexpr int GROUP_MEMBER_COUNT = 8;
constexpr int PROJECT_COUNT = 25;
constexpr int PROJECT_CODE_BASE = 100;  // code of project p is 100 + p

struct SubscriberCode {
    bool known = false;  // seen in a loaded charge file, or a group or project
    std::string name;    // CP437, at most SUBSCRIBER_NAME_CAPACITY characters
};

/// The name a code has before any configuration is loaded: groups "Gr1".."Gr3", "iS0" for 5,
/// projects "P01".."P25", "-----" for 255, every other code its number right-aligned in three
/// characters (" 21").
std::string initialSubscriberName(int code);

/// All 256 codes in their initial state; groups and projects are known, nothing else is.
std::array<SubscriberCode, SUBSCRIBER_CODE_COUNT> initialSubscriberCodes();

struct SubscriberTable {
    std::array<SubscriberCode, SUBSCRIBER_CODE_COUNT> codes = initialSubscriberCodes();
};

/// Sets the name of code, cut to SUBSCRIBER_NAME_CAPACITY characters.
void setSubscriberName(SubscriberTable& table, int code, std::string_view name);

}  // namespace rz
