#pragma once
// A clock reading for the tests, written as a date with an optional time of day.

#include "platform/date_time.h"

namespace rz {

inline DateTime dateTimeAt(int year, int month, int day, int hour = 0, int minute = 0,
                           int second = 0) {
    DateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

}  // namespace rz
