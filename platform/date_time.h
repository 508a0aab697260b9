#pragma once
// Calendar date and time of day as the PC clock reports them.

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

}  // namespace rz
