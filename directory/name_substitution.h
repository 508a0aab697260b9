#pragma once
// The text that stands in place of a number whose directory entry is known.

#include <cstdint>
#include <string>
#include <string_view>

#include "directory/speed_dial_directory.h"

namespace rz {

/// Characters the charge list gives the name, one less than its 18-character number field so
/// that "-" and the digits under a wildcard still fit.
constexpr int LIST_NAME_WIDTH = 17;

/// The visible name of entry index for number. For an entry whose number holds the wildcard,
/// number is looked up again and the name is cut to nameWidth minus the count of the digits
/// under the wildcard, followed by "-" and those digits; otherwise the name is cut to
/// nameWidth. So the result has at most nameWidth + 1 characters.
std::string substitutedName(const SpeedDialDirectory& directory, uint16_t index,
                            std::string_view number, int nameWidth = LIST_NAME_WIDTH);

}  // namespace rz
