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

/// The same search prepared once for many numbers: the stripped entries are grouped by their
/// last character, so that a number is compared only with the entries ending in its last
/// character or in the wildcard. Allocates nothing; valid while the directory is unchanged.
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
    static constexpr int GROUPS = 256;
    std::array<Candidate, SPEED_DIAL_ENTRIES> candidates_;  // by last character, then index
    std::array<uint16_t, GROUPS + 1> groupStart_{};         // group c: [start[c], start[c+1])
};

}  // namespace rz
