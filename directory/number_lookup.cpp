#include "directory/number_lookup.h"

#include <algorithm>

namespace rz {
namespace {

/// The entry's number as it is compared: leading '0' removed while more than one is left.
std::string_view strippedEntry(std::string_view number) {
    while (number.size() > 1 && number.front() == '0') number.remove_prefix(1);
    return number;
}

/// The looked-up number as it is compared: its first 16 characters, leading '0' and blanks
/// removed while more than one is left.
std::string_view strippedNumber(std::string_view number) {
    number = number.substr(0, LOOKUP_NUMBER_LENGTH);
    while (number.size() > 1 && (number.front() == '0' || number.front() == ' '))
        number.remove_prefix(1);
    return number;
}

/// True when entry matches the end of number, 'x' standing for any character.
bool endsWith(std::string_view number, std::string_view entry) {
    if (entry.empty() || entry.size() > number.size()) return false;
    const size_t offset = number.size() - entry.size();
    for (size_t k = entry.size(); k-- > 0;)
        if (entry[k] != WILDCARD && entry[k] != number[offset + k]) return false;
    return true;
}

}  // namespace

bool lookupNumber(const SpeedDialDirectory& directory, std::string_view number, uint16_t& index,
                  std::string* wildcardDigits) {
    if (wildcardDigits) wildcardDigits->clear();
    if (directory.entries.empty()) return false;
    const std::string_view n = strippedNumber(number);
    const EntryRange range = entryRange(directory.directoryParts);
    for (int i = range.first; i <= range.last; ++i) {
        const std::string_view e = strippedEntry(directory.entries[i].number);
        if (!endsWith(n, e)) continue;
        index = static_cast<uint16_t>(i);
        if (wildcardDigits) {
            const size_t offset = n.size() - e.size();
            for (size_t k = 0; k < e.size(); ++k)
                if (e[k] == WILDCARD) *wildcardDigits += n[offset + k];
        }
        return true;
    }
    return false;
}

NumberMatcher::NumberMatcher(const SpeedDialDirectory& directory) {
    if (directory.entries.empty()) return;
    const EntryRange range = entryRange(directory.directoryParts);
    const auto group = [](std::string_view e) { return static_cast<uint8_t>(e.back()); };
    // Counting sort by last character; ascending indexes stay ascending within a group.
    for (int i = range.first; i <= range.last; ++i) {
        const std::string_view e = strippedEntry(directory.entries[i].number);
        if (!e.empty()) ++groupStart_[group(e) + 1];
    }
    for (int c = 0; c < GROUPS; ++c) groupStart_[c + 1] += groupStart_[c];
    std::array<uint16_t, GROUPS> next;
    std::copy_n(groupStart_.begin(), GROUPS, next.begin());
    for (int i = range.first; i <= range.last; ++i) {
        const std::string_view e = strippedEntry(directory.entries[i].number);
        if (e.empty()) continue;
        candidates_[next[group(e)]++] = {e.data(), static_cast<uint8_t>(e.size()),
                                         static_cast<uint16_t>(i)};
    }
}

uint16_t NumberMatcher::find(std::string_view number) const {
    const std::string_view n = strippedNumber(number);
    if (n.empty()) return 0;
    const auto matches = [&](const Candidate& candidate) {
        return endsWith(n, {candidate.digits, candidate.length});
    };
    const uint8_t last = static_cast<uint8_t>(n.back());
    const uint8_t wildcard = static_cast<uint8_t>(WILDCARD);
    int a = groupStart_[last], aEnd = groupStart_[last + 1];
    int b = groupStart_[wildcard], bEnd = groupStart_[wildcard + 1];
    if (last == wildcard) b = bEnd;
    // Both groups in ascending index order, so that the lowest matching index wins.
    while (a < aEnd || b < bEnd) {
        const bool takeA = b == bEnd || (a < aEnd && candidates_[a].index < candidates_[b].index);
        const Candidate& candidate = candidates_[takeA ? a++ : b++];
        if (matches(candidate)) return candidate.index;
    }
    return 0;
}

}  // namespace rz
