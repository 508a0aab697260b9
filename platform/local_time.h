#pragma once
// The system's local time: seconds since the epoch (the clock, file times) as calendar date and
// time of day, and back.

#include <ctime>

#include "platform/date_time.h"

namespace rz {

/// The local date and time of seconds (hundredths 0).
DateTime localDateTime(std::time_t seconds);

/// The seconds since the epoch of a local date and time (its hundredths are ignored).
std::time_t secondsOfLocal(const DateTime& local);

}  // namespace rz
