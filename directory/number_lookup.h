#pragma once
// Finding the directory entry of a dialled or calling number.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "directory/speed_dial_directory.h"

namespace rz {

/// Only this many characters of a looked-up number count.
constexpr size_t LOOKUP_NUMBER_LENGTH = 16;

/// Finds the first entry of the present parts, in ascending order, whose number (without its
/// leading zeros) is the end of number (without its leading zeros and blanks); an 'x' of the
/// entry matches any character. Only the first 16 characters of number count; an entry longer
/// than the number never matches. index is valid only when true is returned. wildcardDigits,
/// when given, receives the characters under the 'x' of the matching entry in their order, and
/// is empty when nothing matched.
bool lookupNumber(const SpeedDialDirectory& directory, std::string_view number, uint16_t& index,
                  std::string* wildcardDigits = nullptr);

/// The same search prepared once for many numbers: the entries are stripped and put into a
/// compact table, so that indexing a whole charge file allocates nothing. Valid while the
/// directory is unchanged.
class NumberMatcher {
public:
    explicit NumberMatcher(const SpeedDialDirectory& directory);
    /// The index lookupNumber finds for number, or 0.
    uint16_t find(std::string_view number) const;

private:
    struct Candidate {
        const char* digits;  // the entry's number without its leading zeros
        uint8_t length;
        uint16_t index;
    };
    std::array<Candidate, SPEED_DIAL_ENTRIES> candidates_;
    int count_ = 0;
};

}  // namespace rz
