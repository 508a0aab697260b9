#pragma once
// The date and time range of the display filters. Entries and bounds are compared as keys:
// minutes of the day, plus the day key times 1440 while a start or end date is set, so that
// without a date the time filters select a time of day on every day.

#include <cstdint>

#include "charges/charge_entry.h"
#include "charges/filter_settings.h"

namespace rz {

constexpr std::int32_t MINUTES_PER_DAY = 1440;

/// The upper bound while no end is set: above the key of every entry (every stored year byte).
constexpr std::int32_t NO_UPPER_BOUND = INT32_MAX;

/// (full year x 12 + month) x 31 + day, with year a stored year byte (two PBX digits, or the
/// calendar year - 1900) read through fullYear, so that 1.2.26 lies after 31.12.99.
std::int32_t dateKey(int day, int month, int year);

/// hour x 60 + minute, plus dateKey x 1440 when a start or an end date is set.
std::int32_t entryTimeKey(const FilterSettings& filter, const ChargeEntry& entry);

/// Refreshes the derived date keys and minutes, then lowerBound and upperBound:
/// - a start date admits from 00:00 of that day, a start time from that time (on the start day,
///   or on any day without a date);
/// - an end date admits up to 00:00 of the following day, or up to the end time on that day;
/// - an end time without an end date ends the range on the start day when a start date is set,
///   and otherwise admits every time of day at or before it;
/// - without an end date or time there is no upper bound.
void computeFilterBounds(FilterSettings& filter);

/// lowerBound <= entryTimeKey <= upperBound.
bool passesDateTimeFilter(const FilterSettings& filter, const ChargeEntry& entry);

}  // namespace rz
