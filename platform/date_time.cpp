/*
 * Converts between the system clock's seconds since the epoch and the calendar fields of DateTime,
 * in the local time zone. DateTime counts years in full and months from 1, std::tm from 1900 and
 * from 0.
 */
#include "platform/date_time.h"

#include <chrono>
#include <ctime>

namespace rz {

DateTime localNow() {
    using namespace std::chrono;
    const auto moment = system_clock::now();
    const auto millis = duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()) % 1000;
    DateTime t = localDateTime(system_clock::to_time_t(moment));
    // The remainder is below 1000, so 987 ms gives 98 hundredths.
    t.hundredths = static_cast<int>(millis.count()) / 10;
    return t;
}

DateTime localDateTime(std::time_t seconds) {
    std::tm local{};
    localtime_r(&seconds, &local);
    DateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    t.weekday = local.tm_wday;
    return t;
}

std::time_t secondsOfLocal(const DateTime& local) {
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    // A negative value makes mktime work out itself whether summer time applies on that date.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

}  // namespace rz
