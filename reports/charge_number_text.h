#pragma once
// The number of a charge entry as the exports and the report rows write it.

#include <string>
#include <string_view>

#include "charges/charge_entry.h"

namespace rz {

/// The number before its blanks are removed, as the directory lookup is given it: the stored
/// number, "[-- privat --]" when there is none, "[- Ausgleich -]" for every compensation entry.
std::string_view chargeNumberText(const ChargeEntry& entry);

/// The number as the exports write it: the stored number, "[--privat--]" when there is none,
/// "[-Ausgleich-]" for every compensation entry, all blanks removed.
std::string exportNumberText(const ChargeEntry& entry);

}  // namespace rz
