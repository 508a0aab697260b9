#pragma once
// The clock the program's timeouts count in: seconds since the start of the year.

#include <cstdint>

#include "platform/date_time.h"

namespace rz {

/// Seconds since the start of the year, counting 1 January at midnight as one full day
/// (February has 29 days when year mod 4 is 0). Restarts every year.
uint32_t secondsOfYear(const DateTime& now);

/// Seconds between two readings of secondsOfYear, also across the turn of the year (the count
/// restarts at 1 January; without this a deadline set on 31 December would never be reached).
uint32_t secondsSince(uint32_t start, int startYear, uint32_t now);

}  // namespace rz
