#pragma once
// Reading what the user typed for the subscriber filter or a group member: a name of the
// subscriber table (GR1, FAX, P05 ...), or a subscriber number 10..99.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/reporter.h"
#include "charges/subscriber_table.h"

namespace rz {

struct SubscriberDesignation {
    std::uint8_t value = 0;  // the subscriber filter value, 0 = off
    bool repeat = false;     // nothing recognisable: ask again
    // The message to show: 2 (not known / no such name), 13 (no subscriber).
    std::optional<MessageCode> message;
};

/// The first code 1..125 whose name, upper-cased (upperCaseGerman), equals text; 0 for none.
int subscriberCodeNamed(const SubscriberTable& table, std::string_view text);

/// text is upper case (upperCaseGerman). "P" and one digit means
/// project "P0" and that digit. The first code 1..125 whose upper-cased name equals the text is
/// taken, with message 2 when that code is not known; else a number 10..99 is that subscriber,
/// another number gives message 13 and 0, anything else message 2, 0 and repeat.
SubscriberDesignation readSubscriberDesignation(const SubscriberTable& table,
                                                std::string_view text);

/// readSubscriberDesignation, showing its message; stores the value and returns repeat.
[[nodiscard]] bool parseSubscriberDesignation(Reporter& reporter, const SubscriberTable& table,
                                              std::string_view text, std::uint8_t& value);

}  // namespace rz
