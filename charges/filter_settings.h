#pragma once
// The display filters: which entries the list, the sum, prints and exports see. The G, K and V
// switches, the start date and the subscriber filter are stored with the configuration; the
// other filters start off (M on) in every run.

#include <cstdint>

namespace rz {

struct FilterSettings {
    bool filterOutgoing = true;     // type G, and type A with it
    bool filterIncoming = true;     // type K
    bool filterTransferred = true;  // type V
    bool filterMemory = true;       // type M

    // Dates as typed: day, month and the two-digit year.
    bool fromDateActive = false;
    std::uint8_t fromDay = 0, fromMonth = 0, fromYear = 0;
    bool toDateActive = false;
    std::uint8_t toDay = 0, toMonth = 0, toYear = 0;
    bool fromTimeActive = false;
    std::uint8_t fromHour = 0, fromMinute = 0;
    bool toTimeActive = false;
    std::uint8_t toHour = 0, toMinute = 0;

    // Derived by computeFilterBounds from the fields above.
    std::int32_t fromDateKey = 0;
    std::int32_t toDateKey = 0;
    std::uint16_t fromMinutes = 0;
    std::uint16_t toMinutes = 0;
    std::int32_t lowerBound = 0;
    std::int32_t upperBound = 0;

    // 0 all; 1..3 group Gr1..Gr3; 101..125 project 1..25; any other value that subscriber.
    std::uint8_t subscriberFilter = 0;
};

}  // namespace rz
