/*
 * Writes charge files into a temporary folder and checks what a visit of their entries delivers.
 * chargeFileEntries() gives back a callable; each call of it passes the entries that get through
 * the filter to a visitor and returns an I/O code. The helper visit() turns such a pass into one
 * short text per entry, so that order, filtering, directory lookup and result can be compared at
 * once.
 */
#include "reports/charge_file_entries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "charges/charge_file.h"
#include "charges/filter_bounds.h"
#include "platform/dos_file.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

// The month and year are fixed at March 2026, so the day alone places a call before or after a
// date filter.
ChargeEntry call(CallType type, int subscriber, int day, std::string number) {
    ChargeEntry e;
    e.callType = type;
    e.subscriber = static_cast<uint8_t>(subscriber);
    e.day = static_cast<uint8_t>(day);
    e.month = 3;
    e.year = 26;
    e.number = std::move(number);
    return e;
}

struct ChargeFileEntries : ::testing::Test {
    TempFolder dir;
    std::string file = dir.path("A.GEB");
    CostSettings costs;
    SpeedDialDirectory directory;
    ChargeFileFilter filter;

    ChargeFileEntries() {
        directory.entries.resize(SPEED_DIAL_ENTRIES + 1);
        directory.directoryParts = PART_ONE;
        directory.entries[7] = {"0711", std::string("Meier") + '\0'};
        // The filter works with bounds derived from its date fields, so they are computed here
        // once and again after a test changes a date.
        computeFilterBounds(filter.filters);
    }
    // "type subscriber day directoryIndex" of every visited entry.
    static std::vector<std::string> visit(const ShownEntries& entries, int* result = nullptr) {
        std::vector<std::string> seen;
        const int r = entries([&](const StoredEntry& s) {
            seen.push_back(std::string(1, static_cast<char>(s.record.callType)) + " " +
                           std::to_string(s.record.subscriber) + " " +
                           std::to_string(s.record.day) + " " + std::to_string(s.directoryIndex));
        });
        if (result) *result = r;
        return seen;
    }
};

TEST_F(ChargeFileEntries, EntriesAreTakenAsALoadTakesThemAndFiltered) {
    // The expected texts show what reading does to a record: subscriber 3 comes back as 5, and
    // 00711 finds directory entry 7 (0711) in spite of its extra leading 0. A number that is empty
    // or not in the directory gets index 0.
    ASSERT_EQ(appendChargeEntries(file, {call(CallType::Outgoing, 21, 1, "0711"),
                                         call(CallType::Incoming, 3, 2, "0228"),
                                         call(CallType::Outgoing, 255, 3, "00711"),
                                         call(CallType::Outgoing, 22, 4, "")}),
              IO_OK);
    EXPECT_EQ(visit(chargeFileEntries(file, filter, costs, directory)),
              (std::vector<std::string>{"G 21 1 7", "K 5 2 0", "G 255 3 7", "G 22 4 0"}));

    // From 2 March on, without incoming calls and for subscriber 22, the first entry fails on its
    // date, the second on its type and the third on its subscriber.
    filter.filters.filterIncoming = false;
    filter.filters.fromDateActive = true;
    filter.filters.fromDay = 2, filter.filters.fromMonth = 3, filter.filters.fromYear = 26;
    computeFilterBounds(filter.filters);
    filter.filters.subscriberFilter = 22;
    EXPECT_EQ(visit(chargeFileEntries(file, filter, costs, directory)),
              (std::vector<std::string>{"G 22 4 0"}));
}

TEST_F(ChargeFileEntries, EveryVisitSeesTheRecordsOfTheFirstThoughTheFileGrows) {
    ASSERT_EQ(appendChargeEntries(file, {call(CallType::Outgoing, 21, 1, "0711")}), IO_OK);
    const ShownEntries entries = chargeFileEntries(file, filter, costs, directory);
    EXPECT_EQ(visit(entries).size(), 1u);
    // The file now holds two records, but the callable that has already made a visit stays with
    // one. A new callable sees both.
    ASSERT_EQ(appendChargeEntries(file, {call(CallType::Outgoing, 21, 2, "0711")}), IO_OK);
    EXPECT_EQ(visit(entries).size(), 1u);
    EXPECT_EQ(visit(chargeFileEntries(file, filter, costs, directory)).size(), 2u);
}

TEST_F(ChargeFileEntries, ALongFileIsVisitedWholeAndInOrderAndACutOneGivesAReadError) {
    constexpr int RECORDS = 20000;  // more than two of the reader's blocks, not a multiple
    std::string bytes;
    for (int n = 0; n < RECORDS; ++n) {
        // Every field follows from n, so any position can be checked without a second list: n =
        // 8192 gives subscriber 12, day 17 and, as 8192 is not a multiple of 5, no directory
        // entry.
        const ChargeRecordBytes record = encodeChargeEntry(
            call(CallType::Outgoing, 10 + n % 90, 1 + n % 28, n % 5 ? "0228" : "0711"));
        bytes.append(record.begin(), record.end());
    }
    dir.write("A.GEB", bytes);
    const ShownEntries entries = chargeFileEntries(file, filter, costs, directory);
    const std::vector<std::string> seen = visit(entries);
    ASSERT_EQ(seen.size(), static_cast<size_t>(RECORDS));
    for (const int n : {0, 8191, 8192, 16384, RECORDS - 1})
        EXPECT_EQ(seen[n], "G " + std::to_string(10 + n % 90) + " " + std::to_string(1 + n % 28) +
                               (n % 5 ? " 0" : " 7"))
            << n;

    // The same callable still expects 20000 records. It delivers the 10000 whole ones, meets 20
    // bytes of the next and returns the read error, so a caller must look at the result and not
    // just at the entries.
    std::filesystem::resize_file(file, 10000 * CHARGE_RECORD_SIZE + 20);
    int result = IO_OK;
    EXPECT_EQ(visit(entries, &result).size(), 10000u);
    EXPECT_EQ(result, IO_DISK_READ_ERROR);
}

TEST_F(ChargeFileEntries, AMissingFileGivesItsError) {
    int result = IO_OK;
    // Making the callable reports nothing; the missing file shows in the result of the visit.
    EXPECT_TRUE(visit(chargeFileEntries(dir.path("FEHLT.GEB"), filter, costs, directory), &result)
                    .empty());
    EXPECT_EQ(result, IO_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace rz
