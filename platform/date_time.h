#pragma once
// Calendar date and time of day as the PC clock reports them.

#include <ctime>

namespace rz {

struct DateTime {
    int year = 2000;  // four digits
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;
    int weekday = 6;  // 0 Sunday .. 6 Saturday
};

/// The local date and time of the system clock.
DateTime localNow();

/// The local date and time of seconds since the epoch (a file time; hundredths 0).
DateTime localDateTime(std::time_t seconds);

/// The seconds since the epoch of a local date and time (its hundredths are ignored).
std::time_t secondsOfLocal(const DateTime& local);

/// True for a day that the calendar has (Gregorian rules; year with four digits).
constexpr bool dateExists(int year, int month, int day) {
    constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= (month == 2 && leap ? 29 : DAYS[month - 1]);
}

}  // namespace rz
