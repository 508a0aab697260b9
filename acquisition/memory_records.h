#pragma once
// The records in the data replies of the memory extension: up to 4 charge records of 23 bytes
// and up to 5 caller records of 17 bytes per frame, record k (1-based) from frame byte
// 4 + size x (k - 1) on, present when the frame length is greater than that index.

#include <cstdint>

#include "acquisition/caller_list.h"
#include "acquisition/memory_frame.h"
#include "charges/charge_entry.h"

namespace rz {

constexpr int CHARGE_RECORD_BYTES = 23;
constexpr int CHARGE_RECORDS_PER_FRAME = 4;
constexpr int CALLER_RECORD_BYTES = 17;
constexpr int CALLER_RECORDS_PER_FRAME = 5;

/// The date the records' years are derived from: the records carry no year, so a month after
/// referenceMonth belongs to the year before referenceYear.
struct ReferenceDate {
    int referenceYear = 100;  // current year - 1900
    int referenceMonth = 1;
};

/// The year byte (year - 1900) of a record of month.
std::uint8_t recordYear(const ReferenceDate& reference, int month);

/// Charge record k of block as an entry of type "M"; false (entry untouched) when the frame
/// does not hold record k.
bool decodeChargeRecord(int k, const FrameBlock& block, const ReferenceDate& reference,
                        ChargeEntry& entry);

/// Caller record k of block; false (entry untouched) when the frame does not hold record k.
bool decodeCallerRecord(int k, const FrameBlock& block, const ReferenceDate& reference,
                        CallerEntry& entry);

}  // namespace rz
