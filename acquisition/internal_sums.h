#pragma once
// The PBX's own charge sums, printed when a telephone dials "#81nn" (one subscriber) or "#83"
// (the whole PBX): reading a subscriber's sum line, the program's own figures and the
// compensation entry (type A) that makes up the difference when those are smaller. The windows
// that show them are in acquisition/internal_sums_window.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "charges/charge_entry.h"
#include "charges/entry_store.h"
#include "platform/date_time.h"

namespace rz {

/// What a line beginning with "Tln " holds: the subscriber in columns 5-6 (two blanks mean
/// subscriber 0), the units in columns 14-20, and the amount in hundredths, which stands in
/// columns 29-36 once the line's first comma is removed. A field that cannot be read is empty.
struct SubscriberSumLine {
    std::optional<std::uint8_t> subscriber;  // 0..99
    std::optional<std::int32_t> units;
    std::optional<std::int32_t> amountHundredths;
};

SubscriberSumLine readSubscriberSumLine(std::string_view line);

struct OwnSums {
    std::uint16_t units = 0;  // 16 bits, as the records count units
    std::int32_t amountHundredths = 0;
};

/// The sums of units and amounts of the visible entries of subscriber, of every type
/// (earlier compensation entries included).
OwnSums ownSums(const EntryStore& store, std::uint8_t subscriber);

/// True when the program's figures fall short of the PBX's in units (16-bit) or amount.
bool compensationNeeded(const OwnSums& own, std::int32_t pbxUnits, std::int32_t pbxAmount);

/// The compensation entry of subscriber at the time now: type A, 15 blanks as number, the
/// differences as units (16 bits) and amount (low 24 bits); year is now's year - 1900.
ChargeEntry buildCompensationEntry(std::uint8_t subscriber, std::uint16_t unitsDiff,
                                   std::int32_t amountDiff, const DateTime& now);

}  // namespace rz
