/*
 * Turns a date and time into a count of seconds within its year and measures the distance between
 * two such counts.
 */
#include "base/seconds_of_year.h"

namespace rz {

namespace {

constexpr int MONTH_DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr uint32_t SECONDS_PER_DAY = 86400;

bool leapYear(int year) {
    return year % 4 == 0;
}

}  // namespace

uint32_t secondsOfYear(const DateTime& now) {
    uint32_t days = 0;
    for (int month = 1; month < now.month && month <= 12; ++month)
        days += (month == 2 && leapYear(now.year)) ? 29 : MONTH_DAYS[month - 1];
    days += static_cast<uint32_t>(now.day);
    return ((days * 24 + now.hour) * 60 + now.minute) * 60 + now.second;
}

uint32_t secondsSince(uint32_t start, int startYear, uint32_t now) {
    if (now >= start) return now - start;
    const uint32_t yearDays = leapYear(startYear) ? 366 : 365;
    // From 31 December 23:59:50 (31622390) to 1 January 00:00:10 (86410) in a 365-day year: 86410
    // + 31536000 - 31622390 = 20.
    return now + yearDays * SECONDS_PER_DAY - start;
}

}  // namespace rz
