/*
 * Builds the text shown for a number from its entry's name and the digits the entry leaves open.
 */
#include "directory/name_substitution.h"

#include <algorithm>

#include "directory/number_lookup.h"

namespace rz {

std::string substitutedName(const SpeedDialDirectory& directory, uint16_t index,
                            std::string_view number, int nameWidth) {
    if (index == 0 || index >= directory.entries.size()) return {};
    const SpeedDialEntry& entry = directory.entries[index];
    std::string wildcardDigits;
    if (entry.number.find(WILDCARD) != std::string::npos) {
        uint16_t found = 0;
        lookupNumber(directory, number, found, &wildcardDigits);
    }
    const std::string_view name = visibleName(entry);
    // Two wildcard digits and width 17 leave 15 characters for the name. A negative room must
    // become 0, or the cast to size_t would let the whole name through.
    const int room = std::max(0, nameWidth - static_cast<int>(wildcardDigits.size()));
    std::string text(name.substr(0, static_cast<size_t>(room)));
    if (!wildcardDigits.empty()) text += "-" + wildcardDigits;
    return text;
}

}  // namespace rz
