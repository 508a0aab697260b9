#pragma once
// The configured values the cost rules read. The configuration fills this struct from its
// record (decoding the Real48 fields), so the rules need nothing from the configuration itself.

#include <array>
#include <cstdint>
#include <string>

#include "charges/subscriber_table.h"

namespace rz {

constexpr int SPEED_DIAL_ENTRY_COUNT = 400;   // directory 1..200, phone book 201..400
constexpr int FACTOR_SUBSCRIBER_COUNT = 100;  // subscribers 0..99 have a cost factor

struct CostSettings {
    double unitCost = 0.121;            // price of one charge unit
    std::string currencySymbol = "DM";  // CP437, at most 2 characters; shown, never converted
    std::array<double, PROJECT_COUNT + 1> projectRates = [] {  // index 1..25, 0 unused
        std::array<double, PROJECT_COUNT + 1> rates;
        rates.fill(0.121);
        return rates;
    }();
    // Project 1..25 (0 = none) of each directory entry, index 1..400; index 0 is never used.
    std::array<std::uint8_t, SPEED_DIAL_ENTRY_COUNT + 1> speedDialProject{};
    std::array<double, FACTOR_SUBSCRIBER_COUNT> subscriberFactors = [] {
        std::array<double, FACTOR_SUBSCRIBER_COUNT> factors;
        factors.fill(1.0);
        return factors;
    }();
};

}  // namespace rz
