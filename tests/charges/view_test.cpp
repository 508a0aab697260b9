/*
 * Fills the list of visible calls from a small store and checks which entries pass the filters and
 * what they add up to. The tests change the fixture's filter, groups or costs and fill again,
 * since a result stays as it is until the next fill. fillView returns how many shown entries were
 * counted as zero for too many units; rebuildView gives the same sums and shows one message for
 * each of them. The entries themselves stay in place, and the visible list refers to them by
 * position.
 */
#include "charges/view.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "charges/filter_bounds.h"
#include "tests/support/headless_ui.h"
#include "ui/ui_reporter.h"

namespace rz {

namespace {

// Sums are compared as text with two decimals, so small rounding errors of binary fractions do not
// matter.
std::string twoDecimals(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

StoredEntry stored(char type, int subscriber, int units, int hundredths, int directoryIndex,
                   int day = 1) {
    StoredEntry e;
    e.record.callType = static_cast<CallType>(type);
    e.record.subscriber = static_cast<std::uint8_t>(subscriber);
    e.record.units = static_cast<std::uint16_t>(units);
    e.record.amountHundredths = static_cast<std::uint32_t>(hundredths);
    e.record.day = static_cast<std::uint8_t>(day);
    // Month, year and hour are the same for the whole store, so the day alone decides in the date
    // filter test.
    e.record.month = 3;
    e.record.year = 98;
    e.record.hour = 12;
    e.directoryIndex = static_cast<std::uint16_t>(directoryIndex);
    return e;
}

// Directory entry 3 belongs to project 5 (rate 0.15).
struct SmallStore : ::testing::Test {
    SmallStore() {
        costs.unitCost = 0.121;
        costs.projectRates[5] = 0.15;
        costs.speedDialProject[3] = 5;
        store.entries = {
            stored('G', 21, 12, 145, 0, 1),      // 1.45
            stored('K', 21, 0, 500, 0, 2),       // shown, never summed
            stored('M', 22, 0, 121, 3, 3),       // 10 units at the project rate: 1.50
            stored('G', 23, 30001, 9999, 3, 4),  // too many units for the sum: 0
            stored('A', 255, 5, 100, 0, 5),      // 1.00
            stored('V', 21, 0, 0, 0, 6),
            stored('X', 21, 1, 100, 0, 7),  // unknown type: never shown
        };
        // The bounds are derived from the filter, so a test that replaces the filter computes them
        // again before it fills.
        computeFilterBounds(filter);
    }

    int fill() { return fillView(store, filter, groups, costs); }

    std::vector<int> visibleNumbers() const {
        std::vector<int> numbers;
        for (int v = 1; v <= store.visibleCount(); ++v) {
            // visibleEntry counts from 1 and returns a reference into store.entries, so
            // subtracting the start of the array gives the entry's position, again counted from 1.
            numbers.push_back(static_cast<int>(&visibleEntry(store, v) - store.entries.data()) + 1);
        }
        return numbers;
    }

    EntryStore store;
    FilterSettings filter;
    SubscriberGroups groups;
    CostSettings costs;
};

}  // namespace

TEST_F(SmallStore, EveryKnownTypeIsShownAndOnlyGAMAreSummed) {
    EXPECT_EQ(fill(), 1);
    EXPECT_EQ(visibleNumbers(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(store.visible.size(), 6u);
    // 1.45 + 1.50 + 0 + 1.00; the 5.00 of the K entry is left out.
    EXPECT_EQ(twoDecimals(store.filteredSum), "3.95");
}

TEST_F(SmallStore, HiddenEntriesLeaveTheListAndTheSum) {
    filter.filterOutgoing = false;  // hides A with G
    // The entry with 30001 units is hidden as well, so none is counted as zero.
    EXPECT_EQ(fill(), 0);
    EXPECT_EQ(visibleNumbers(), (std::vector<int>{2, 3, 6}));
    EXPECT_EQ(twoDecimals(store.filteredSum), "1.50");

    filter = FilterSettings{};
    filter.subscriberFilter = 1;
    // Member 105 is project 5: entries 3 and 4 pass through directory entry 3, although their
    // subscribers are 22 and 23. The sum is 1.45 + 1.50 + 0.
    groups.members[0] = {21, 105};
    computeFilterBounds(filter);
    EXPECT_EQ(fill(), 1);
    EXPECT_EQ(visibleNumbers(), (std::vector<int>{1, 2, 3, 4, 6}));
    EXPECT_EQ(twoDecimals(store.filteredSum), "2.95");

    filter = FilterSettings{};
    filter.fromDateActive = true;
    // Both end days belong to the range, so the entries of day 3 and day 4 stay.
    filter.fromDay = 3, filter.fromMonth = 3, filter.fromYear = 98;
    filter.toDateActive = true;
    filter.toDay = 4, filter.toMonth = 3, filter.toYear = 98;
    computeFilterBounds(filter);
    EXPECT_EQ(fill(), 1);
    EXPECT_EQ(visibleNumbers(), (std::vector<int>{3, 4}));
    EXPECT_EQ(twoDecimals(store.filteredSum), "1.50");
}

TEST_F(SmallStore, RateAndFactorChangesShowAfterTheNextFill) {
    fill();
    costs.projectRates[5] = 0.30;
    costs.subscriberFactors[21] = 2.0;
    fill();
    EXPECT_EQ(twoDecimals(store.filteredSum), "6.90");  // 2.90 + 3.00 + 0 + 1.00
}

TEST_F(SmallStore, AnEmptyResultClearsTheFormerList) {
    fill();
    // No entry of the store matches 99, so the list and the sum of the first fill have to go.
    filter.subscriberFilter = 99;
    EXPECT_EQ(fill(), 0);
    EXPECT_EQ(store.visibleCount(), 0);
    EXPECT_TRUE(store.visible.empty());
    EXPECT_EQ(store.filteredSum, 0.0);

    store.entries.clear();
    filter.subscriberFilter = 0;
    EXPECT_EQ(fill(), 0);
    EXPECT_EQ(store.visibleCount(), 0);
}

TEST_F(SmallStore, RebuildShowsMessage11ForEveryEntryCountedZero) {
    store.entries.push_back(stored('G', 30, 40000, 0, 3));
    HeadlessUi h;
    UiReporter reporter(h.ui);
    int shown = 0;
    for (int i = 0; i < 2; ++i) {
        h.backend.inspect([&] {
            EXPECT_TRUE(findOnScreen(h.ui, "[11] Überlauf des Einheiten-Zählers").found());
            ++shown;
        });
        h.backend.type(" ");
    }
    rebuildView(reporter, store, filter, groups, costs);  // a third message would run the script dry
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(h.backend.pendingEvents(), 0);
    // Eight entries are stored, and the one of type X stays hidden.
    EXPECT_EQ(store.visibleCount(), 7);
    EXPECT_EQ(twoDecimals(store.filteredSum), "3.95");

    store.entries.resize(3);  // no entry above the limit: no message, nothing waits
    rebuildView(reporter, store, filter, groups, costs);
    EXPECT_EQ(twoDecimals(store.filteredSum), "2.95");
}

}  // namespace rz
