/*
 * Works out units and amounts of an entry from the cost settings. The project found through the
 * directory index decides the basis: units times the project's rate, or without a project the
 * amount stored in the record. The subscriber's factor is applied last in both cases, and the sum
 * takes the same amount unless the unit limit cuts it off.
 */
#include "charges/cost_rules.h"

#include <limits>

#include "base/text_format.h"

namespace rz {

namespace {

// Codes from 100 up, such as 255 for AVA, have no factor and keep the base amount.
double withFactor(const ChargeEntry& entry, double base, const CostSettings& costs) {
    if (entry.subscriber < FACTOR_SUBSCRIBER_COUNT) {
        return base * costs.subscriberFactors[entry.subscriber];
    }
    return base;
}

}  // namespace

int projectOf(const CostSettings& costs, std::uint16_t directoryIndex) {
    // Checked before the array access; the valid indexes are 1 to 400.
    if (directoryIndex == 0 || directoryIndex > SPEED_DIAL_ENTRY_COUNT) return 0;
    const int project = costs.speedDialProject[directoryIndex];
    return project <= PROJECT_COUNT ? project : 0;
}

std::uint32_t entryUnits(const ChargeEntry& entry, const CostSettings& costs) {
    if (entry.callType != CallType::Memory) return entry.units;
    // Written as a negation so that a NaN unit cost also gives 0. Otherwise an amount of 1210 at
    // 0.121 gives 12.10 / 0.121 = 100 units.
    if (!(costs.unitCost > 0)) return 0;
    // The clamp keeps a tiny unit cost from overflowing.
    const double units = scaledHalfAway(entry.amountHundredths / 100.0 / costs.unitCost, 0);
    constexpr double MAX_UNITS = std::numeric_limits<std::uint32_t>::max();
    return units >= MAX_UNITS ? std::numeric_limits<std::uint32_t>::max()
                              : static_cast<std::uint32_t>(units);
}

// For example, 100 units at a project rate of 0.121 with factor 1.5 give 18.15.
double entryAmount(const ChargeEntry& entry, int project, const CostSettings& costs) {
    const double base = project != 0 ? entryUnits(entry, costs) * costs.projectRates[project]
                                     : signedAmountHundredths(entry) / 100.0;
    return withFactor(entry, base, costs);
}

bool countsInSum(const ChargeEntry& entry) {
    return entry.callType == CallType::Outgoing || entry.callType == CallType::Compensation ||
           entry.callType == CallType::Memory;
}

SumContribution sumContribution(const ChargeEntry& entry, int project, const CostSettings& costs) {
    // Exactly 30000 units still count. Without a project the units do not enter the amount, so no
    // limit applies.
    if (project != 0 && entry.callType != CallType::Memory && entry.units > SUM_UNIT_LIMIT) {
        return {0.0, true};
    }
    return {entryAmount(entry, project, costs), false};
}

}  // namespace rz
