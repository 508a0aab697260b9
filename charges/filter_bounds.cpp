/*
 * Turns the date and time limits of the display filters into one closed range of integer keys and
 * tests entries against it. computeFilterBounds must run after each change of the settings,
 * because passesDateTimeFilter only reads the stored bounds, while entryTimeKey looks at the date
 * flags directly.
 */
#include "charges/filter_bounds.h"

#include "charges/full_year.h"

namespace rz {

std::int32_t dateKey(int day, int month, int year) {
    // Keys order dates but do not count days: 30 April and 1 May lie 2 apart.
    return (fullYear(year) * 12 + month) * 31 + day;
}

std::int32_t entryTimeKey(const FilterSettings& filter, const ChargeEntry& entry) {
    std::int32_t key = entry.hour * 60 + entry.minute;
    // The bounds carry a day part under these same flags; otherwise key and bounds would differ in
    // scale.
    if (filter.fromDateActive || filter.toDateActive) {
        key += dateKey(entry.day, entry.month, entry.year) * MINUTES_PER_DAY;
    }
    return key;
}

void computeFilterBounds(FilterSettings& f) {
    f.fromDateKey = dateKey(f.fromDay, f.fromMonth, f.fromYear);
    f.toDateKey = dateKey(f.toDay, f.toMonth, f.toYear);
    f.fromMinutes = static_cast<std::uint16_t>(f.fromHour * 60 + f.fromMinute);
    f.toMinutes = static_cast<std::uint16_t>(f.toHour * 60 + f.toMinute);

    f.lowerBound = 0;
    if (f.fromDateActive) f.lowerBound = f.fromDateKey * MINUTES_PER_DAY;
    if (f.fromTimeActive) f.lowerBound += f.fromMinutes;

    if (f.toDateActive) {
        f.upperBound = (f.toDateKey + 1) * MINUTES_PER_DAY;
        // Takes the extra day back: an end time of 18:30 leaves toDateKey x 1440 + 1110.
        if (f.toTimeActive) f.upperBound += f.toMinutes - MINUTES_PER_DAY;
    } else if (f.toTimeActive) {
        // Without an end date the end time applies to the start day, or to every day.
        f.upperBound =
            f.fromDateActive ? f.fromDateKey * MINUTES_PER_DAY + f.toMinutes : f.toMinutes;
    } else {
        f.upperBound = NO_UPPER_BOUND;
    }
}

bool passesDateTimeFilter(const FilterSettings& filter, const ChargeEntry& entry) {
    const std::int32_t key = entryTimeKey(filter, entry);
    return filter.lowerBound <= key && key <= filter.upperBound;
}

}  // namespace rz
