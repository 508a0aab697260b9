/*
 * Turns the PBX's sum line for a subscriber into numbers, adds up the program's own visible
 * entries for comparison and builds the entry that covers a shortfall. The functions share no
 * state: the caller passes the results of the first two to compensationNeeded and works out the
 * differences for buildCompensationEntry itself.
 */
#include "acquisition/internal_sums.h"

#include <string>

#include "acquisition/pbx_line_kinds.h"

namespace rz {
namespace {

constexpr std::uint8_t LAST_SUM_SUBSCRIBER = 99;

}  // namespace

SubscriberSumLine readSubscriberSumLine(std::string_view line) {
    SubscriberSumLine sum;
    if (columns(line, 5, 6) == "  ") {
        sum.subscriber = 0;
    } else if (const auto n = columnValue(line, 5, 6); n && *n >= 0 && *n <= LAST_SUM_SUBSCRIBER) {
        sum.subscriber = static_cast<std::uint8_t>(*n);
    }
    sum.units = columnValue(line, 14, 20);
    // Only the copy loses its comma, so the units above are read at their original columns. An
    // amount of "12,34" is then read as 1234 hundredths.
    std::string shortened(line);
    if (const size_t comma = shortened.find(','); comma != std::string::npos)
        shortened.erase(comma, 1);
    sum.amountHundredths = columnValue(shortened, 29, 36);
    return sum;
}

OwnSums ownSums(const EntryStore& store, std::uint8_t subscriber) {
    std::uint16_t units = 0;
    std::uint32_t amount = 0;  // wraps like the 32-bit sum it stands for
    for (int v = 1; v <= store.visibleCount(); ++v) {
        const ChargeEntry& entry = visibleEntry(store, v).record;
        if (entry.subscriber != subscriber) continue;
        // Wraps at 65536: 65535 + 2 gives 1.
        units = static_cast<std::uint16_t>(units + entry.units);
        amount += static_cast<std::uint32_t>(signedAmountHundredths(entry));
    }
    return {units, static_cast<std::int32_t>(amount)};
}

bool compensationNeeded(const OwnSums& own, std::int32_t pbxUnits, std::int32_t pbxAmount) {
    // The PBX's units are cut to 16 bits to match the wrapped own sum: 70000 is compared as 4464.
    // The amounts are compared with their signs in 32 bits.
    return own.units < static_cast<std::uint16_t>(pbxUnits) || own.amountHundredths < pbxAmount;
}

ChargeEntry buildCompensationEntry(std::uint8_t subscriber, std::uint16_t unitsDiff,
                                   std::int32_t amountDiff, const DateTime& now) {
    ChargeEntry entry;
    entry.callType = CallType::Compensation;
    entry.subscriber = subscriber;
    entry.minute = static_cast<std::uint8_t>(now.minute);
    entry.hour = static_cast<std::uint8_t>(now.hour);
    entry.day = static_cast<std::uint8_t>(now.day);
    entry.month = static_cast<std::uint8_t>(now.month);
    entry.year = static_cast<std::uint8_t>(now.year - 1900);
    entry.number = std::string(CHARGE_NUMBER_CAPACITY, ' ');
    entry.units = unitsDiff;
    // A negative difference keeps its low 24 bits in two's complement: -1 is stored as FFFFFFh.
    entry.amountHundredths = static_cast<std::uint32_t>(amountDiff) & 0xFFFFFF;
    return entry;
}

}  // namespace rz
