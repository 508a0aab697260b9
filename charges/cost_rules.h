#pragma once
// What one entry costs. Projects are attached to numbers: an entry whose number matched a
// directory entry belongs to that entry's project and is charged per unit at the project's rate;
// every subscriber 0..99 has a cost factor; memory entries (type M) carry only an amount, from
// which their units follow with the unit cost.

#include <cstdint>

#include "charges/charge_entry.h"
#include "charges/cost_settings.h"
#include "charges/entry_store.h"

namespace rz {

/// Above this many units an entry other than type M counts 0 in the sum.
constexpr std::uint32_t SUM_UNIT_LIMIT = 30000;

/// The project 1..25 of a directory index (0 = no directory entry), or 0 for none. An
/// assignment outside 1..25 counts as none.
int projectOf(const CostSettings& costs, std::uint16_t directoryIndex);

/// Type M: amount / unit cost rounded half away from zero on its decimal value (scaledHalfAway;
/// 0 when the unit cost is not positive); other types: the units field.
std::uint32_t entryUnits(const ChargeEntry& entry, const CostSettings& costs);

/// The amount of entry in the currency, unrounded: every text of it is written with amountText,
/// which rounds half a cent away from zero. project is 0 (none) or a result of projectOf.
double entryAmount(const ChargeEntry& entry, int project, const CostSettings& costs);

/// The project of a loaded entry, through its directory index.
inline int entryProject(const StoredEntry& entry, const CostSettings& costs) {
    return projectOf(costs, entry.directoryIndex);
}

/// entryAmount with the entry's own project.
inline double entryAmount(const StoredEntry& entry, const CostSettings& costs) {
    return entryAmount(entry.record, entryProject(entry, costs), costs);
}

/// True for the types whose amount enters the sum: G, A and M.
bool countsInSum(const ChargeEntry& entry);

struct SumContribution {
    double amount = 0;
    bool unitOverflow = false;  // the units were above SUM_UNIT_LIMIT and counted 0
};

/// The amount of entry as the sum takes it: like entryAmount, except that a project's unit count
/// above SUM_UNIT_LIMIT counts 0 for entries other than type M. The caller shows message 11 for
/// every contribution with unitOverflow.
SumContribution sumContribution(const ChargeEntry& entry, int project, const CostSettings& costs);

}  // namespace rz
