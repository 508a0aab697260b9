/*
 * Checks the date and time, call type and subscriber filters that decide whether a charge entry is
 * shown. For dates and times, the active fields of FilterSettings are first turned into a lower
 * and an upper bound by computeFilterBounds, and passesDateTimeFilter then compares an entry with
 * them. The bounds are stored in the settings, so they have to be computed again after each
 * change. The type and subscriber filters need no such step and are called directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "charges/entry_filters.h"
#include "charges/filter_bounds.h"

namespace rz {

namespace {

// The year is passed as the byte an entry stores. Values such as 98 and 126 count from 1900,
// giving 1998 and 2026, while small ones such as 5 and 26 mean 2005 and 2026.
ChargeEntry at(int day, int month, int year, int hour, int minute) {
    ChargeEntry e;
    e.day = static_cast<std::uint8_t>(day);
    e.month = static_cast<std::uint8_t>(month);
    e.year = static_cast<std::uint8_t>(year);
    e.hour = static_cast<std::uint8_t>(hour);
    e.minute = static_cast<std::uint8_t>(minute);
    return e;
}

// This helper and the three after it switch a limit on together with its values. Limits not set
// stay inactive, so a case can combine them freely.
void fromDate(FilterSettings& f, int day, int month, int year) {
    f.fromDateActive = true;
    f.fromDay = static_cast<std::uint8_t>(day);
    f.fromMonth = static_cast<std::uint8_t>(month);
    f.fromYear = static_cast<std::uint8_t>(year);
}

void toDate(FilterSettings& f, int day, int month, int year) {
    f.toDateActive = true;
    f.toDay = static_cast<std::uint8_t>(day);
    f.toMonth = static_cast<std::uint8_t>(month);
    f.toYear = static_cast<std::uint8_t>(year);
}

void fromTime(FilterSettings& f, int hour, int minute) {
    f.fromTimeActive = true;
    f.fromHour = static_cast<std::uint8_t>(hour);
    f.fromMinute = static_cast<std::uint8_t>(minute);
}

void toTime(FilterSettings& f, int hour, int minute) {
    f.toTimeActive = true;
    f.toHour = static_cast<std::uint8_t>(hour);
    f.toMinute = static_cast<std::uint8_t>(minute);
}

struct Probe {
    ChargeEntry entry;
    bool passes;
};

// One filter setting with the entries tried against it. set receives fresh default settings, so it
// names only the limits the case is about.
struct RangeCase {
    const char* what;
    std::function<void(FilterSettings&)> set;
    std::vector<Probe> probes;
};

}  // namespace

TEST(DateTimeFilter, Ranges) {
    // Both bounds are inclusive. An end date without a time reaches to the start of the following
    // day, so for 14.2.98 an entry of 15.2.98 at 00:00 still passes and one at 00:01 does not. An
    // end time without an end date belongs to the start date if there is one, which limits the
    // range to that day. With no date at all, times are compared as times of day, whatever the day
    // of the entry.
    const RangeCase cases[] = {
        {"no filter",
         [](FilterSettings&) {},
         {{at(1, 1, 0, 0, 0), true},
          {at(31, 12, 99, 23, 59), true},
          {at(31, 12, 255, 23, 59), true}}},
        {"start date alone",
         [](FilterSettings& f) { fromDate(f, 1, 2, 98); },
         {{at(31, 1, 98, 23, 59), false},
          {at(1, 2, 98, 0, 0), true},
          {at(31, 12, 99, 23, 59), true},
          {at(1, 1, 126, 12, 0), true},
          {at(31, 12, 255, 23, 59), true}}},
        {"end date alone includes 00:00 of the next day",
         [](FilterSettings& f) { toDate(f, 14, 2, 98); },
         {{at(1, 1, 80, 0, 0), true},
          {at(14, 2, 98, 23, 59), true},
          {at(15, 2, 98, 0, 0), true},
          {at(15, 2, 98, 0, 1), false},
          {at(1, 1, 5, 0, 0), false}}},
        {"start date with start time",
         [](FilterSettings& f) { fromDate(f, 1, 2, 98), fromTime(f, 8, 0); },
         {{at(1, 2, 98, 7, 59), false}, {at(1, 2, 98, 8, 0), true}, {at(2, 2, 98, 3, 0), true}}},
        {"end date with end time",
         [](FilterSettings& f) { toDate(f, 14, 2, 98), toTime(f, 17, 0); },
         {{at(14, 2, 98, 17, 0), true},
          {at(14, 2, 98, 17, 1), false},
          {at(13, 2, 98, 23, 0), true}}},
        {"start date, start time and end time: the start day only",
         [](FilterSettings& f) { fromDate(f, 1, 2, 98), fromTime(f, 8, 0), toTime(f, 17, 0); },
         {{at(1, 2, 98, 7, 59), false},
          {at(1, 2, 98, 8, 0), true},
          {at(1, 2, 98, 17, 0), true},
          {at(1, 2, 98, 17, 1), false},
          {at(2, 2, 98, 12, 0), false}}},
        {"start date and end time end the range on the start day",
         [](FilterSettings& f) { fromDate(f, 1, 2, 98), toTime(f, 17, 0); },
         {{at(31, 1, 98, 12, 0), false},
          {at(1, 2, 98, 0, 0), true},
          {at(1, 2, 98, 17, 0), true},
          {at(1, 2, 98, 17, 1), false},
          {at(2, 2, 98, 9, 0), false}}},
        {"start time alone: that time of day and later, on every day",
         [](FilterSettings& f) { fromTime(f, 18, 0); },
         {{at(3, 3, 97, 17, 59), false},
          {at(3, 3, 97, 18, 0), true},
          {at(24, 12, 126, 23, 59), true}}},
        {"end time alone: that time of day and earlier, on every day",
         [](FilterSettings& f) { toTime(f, 9, 0); },
         {{at(3, 3, 97, 0, 0), true},
          {at(3, 3, 97, 9, 0), true},
          {at(3, 3, 97, 9, 1), false},
          {at(24, 12, 126, 8, 30), true}}},
        {"start and end time without dates",
         [](FilterSettings& f) { fromTime(f, 8, 0), toTime(f, 17, 0); },
         {{at(3, 3, 97, 7, 59), false}, {at(4, 4, 5, 12, 0), true}, {at(3, 3, 97, 17, 1), false}}},
        {"two-digit years below 80 lie after the nineties",
         [](FilterSettings& f) { fromDate(f, 31, 12, 99), toDate(f, 1, 2, 26); },
         {{at(30, 12, 99, 23, 59), false},
          {at(31, 12, 99, 0, 0), true},
          {at(15, 6, 5, 12, 0), true},
          {at(1, 2, 26, 23, 59), true},
          {at(15, 6, 98, 12, 0), false},
          {at(15, 6, 27, 12, 0), false}}},
        {"a clock entry of today passes a start date of yesterday",
         [](FilterSettings& f) { fromDate(f, 29, 12, 26); },
         {{at(30, 12, 126, 10, 15), true}, {at(28, 12, 126, 10, 15), false}}},
        {"a clock entry of today passes an end date of today",
         [](FilterSettings& f) { toDate(f, 30, 12, 26); },
         {{at(30, 12, 126, 10, 15), true},
          {at(30, 12, 26, 10, 15), true},
          {at(1, 1, 127, 0, 1), false}}},
    };
    for (const RangeCase& c : cases) {
        FilterSettings filter;
        c.set(filter);
        // Has to follow set, since the probes are judged by the stored bounds and not by the
        // fields just filled in.
        computeFilterBounds(filter);
        for (const Probe& p : c.probes) {
            // The int casts make the byte fields print as numbers instead of characters.
            EXPECT_EQ(passesDateTimeFilter(filter, p.entry), p.passes)
                << c.what << ": " << int(p.entry.day) << "." << int(p.entry.month) << "."
                << int(p.entry.year) << " " << int(p.entry.hour) << ":" << int(p.entry.minute);
        }
    }
}

TEST(DateTimeFilter, BoundsAreRecomputedWhenFiltersChange) {
    FilterSettings filter;
    fromDate(filter, 1, 2, 98);
    computeFilterBounds(filter);
    EXPECT_FALSE(passesDateTimeFilter(filter, at(31, 1, 98, 12, 0)));
    // Only the switch is cleared; the day, month and year stay filled in. The recomputed bounds
    // must ignore them and open the range completely.
    filter.fromDateActive = false;
    computeFilterBounds(filter);
    EXPECT_TRUE(passesDateTimeFilter(filter, at(31, 1, 98, 12, 0)));
    EXPECT_EQ(filter.lowerBound, 0);
    EXPECT_EQ(filter.upperBound, NO_UPPER_BOUND);
}

TEST(DateTimeFilter, EntryKeyHoldsTheDateOnlyWhileADateIsSet) {
    FilterSettings filter;
    const ChargeEntry e = at(5, 3, 98, 9, 5);
    // Without a date the key is just the minute of the day, here 545.
    EXPECT_EQ(entryTimeKey(filter, e), 9 * 60 + 5);
    filter.toDateActive = true;
    // Either date switch is enough to put the date into the key, and no bounds are needed for it.
    // Counting 12 months a year and 31 days a month leaves gaps but keeps dates in order: 31
    // January comes out one below 1 February. Here the day number is 743354, and the key
    // 1070430305 still fits into 32 bits.
    EXPECT_EQ(entryTimeKey(filter, e), ((1998 * 12 + 3) * 31 + 5) * 1440 + 9 * 60 + 5);
    EXPECT_EQ(dateKey(1, 1, 126), dateKey(1, 1, 26));  // 2026 either way
}

TEST(TypeFilter, EachSwitchGovernsItsTypes) {
    struct Case {
        char type;
        // A pointer to member lets a single loop switch a different field for each type. G and A
        // share one switch.
        bool FilterSettings::*flag;
    };
    const Case cases[] = {
        {'G', &FilterSettings::filterOutgoing}, {'A', &FilterSettings::filterOutgoing},
        {'K', &FilterSettings::filterIncoming}, {'V', &FilterSettings::filterTransferred},
        {'M', &FilterSettings::filterMemory},
    };
    for (const Case& c : cases) {
        ChargeEntry e;
        e.callType = static_cast<CallType>(c.type);
        FilterSettings filter;
        EXPECT_TRUE(passesTypeFilter(filter, e)) << c.type;
        // Default settings let the type through. Turning off its own switch must block it, and
        // below, turning on that switch alone must be enough to let it through again.
        filter.*c.flag = false;
        EXPECT_FALSE(passesTypeFilter(filter, e)) << c.type;
        filter = FilterSettings{};
        filter.filterOutgoing = filter.filterIncoming = filter.filterTransferred =
            filter.filterMemory = false;
        filter.*c.flag = true;
        EXPECT_TRUE(passesTypeFilter(filter, e)) << c.type;
    }
    ChargeEntry other;
    // No switch covers this type, so it is rejected even by the default settings, which pass all
    // the types above.
    other.callType = static_cast<CallType>('X');
    EXPECT_FALSE(passesTypeFilter(FilterSettings{}, other));
}

TEST(SubscriberFilter, AllGroupsProjectsAndSubscribers) {
    SubscriberGroups groups;
    // members[0] belongs to filter value 1. Its 105 stands for project 5, as project codes are 100
    // plus the project number.
    groups.members[0] = {21, 22, 105};
    struct Case {
        int filter;
        int subscriber;
        int project;
        bool passes;
    };
    // Filter 0 passes everything. A group accepts an entry by its subscriber or by its project:
    // with filter 1, subscriber 30 passes only because project 5 is member 105. Group 2 has no
    // members and rejects even subscriber 21. A single subscriber passes whatever the project, and
    // a project whatever the subscriber.
    const Case cases[] = {
        {0, 21, 0, true},    {0, 255, 3, true},   {1, 21, 0, true},  {1, 22, 0, true},
        {1, 30, 5, true},    {1, 23, 4, false},   {2, 21, 5, false}, {105, 30, 5, true},
        {105, 21, 4, false}, {105, 21, 0, false}, {21, 21, 5, true}, {21, 22, 0, false},
        {5, 5, 0, true},     {255, 255, 0, true},
    };
    for (const Case& c : cases) {
        FilterSettings filter;
        filter.subscriberFilter = static_cast<std::uint8_t>(c.filter);
        ChargeEntry e;
        e.subscriber = static_cast<std::uint8_t>(c.subscriber);
        EXPECT_EQ(passesSubscriberFilter(filter, groups, e, c.project), c.passes)
            << c.filter << " " << c.subscriber << " " << c.project;
    }
}

}  // namespace rz
