#pragma once
// Seven shown entries for the report tests, made to show the rules the reports must follow: a
// number with a project (amount = units x rate), a number with a leading zero, an incoming
// call with no amount, a suppressed number, a memory entry whose number has a directory name
// with markup characters and umlauts, a compensation entry made from the PC clock (year 126)
// and a transferred call; subscriber 22 has a name with markup characters, project 3 a name with
// ";" and quotes.
//
// The reference figures are worked out here from the records in whole cents, independent of
// the program's cost rules: the reports must show exactly these.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "charges/subscriber_table.h"
#include "reports/report_summary.h"

namespace rz {

struct ReportFixture {
    SubscriberTable subscribers;
    CostSettings costs;
    ConfigRecord record;
    SpeedDialDirectory directory;
    std::vector<StoredEntry> entries;

    ReportFixture();

    ReportSources sources() const { return {subscribers, costs, record, directory}; }
    /// The report of entries; input(shown) of other entries, made with the fixture's settings.
    ReportInput input() const;
    ReportInput input(ShownEntries shown) const;

    /// When the reports of the fixture are made.
    static constexpr DateTime CREATED{2026, 12, 30, 11, 40, 5, 0, 3};
    static constexpr int PROJECT = 3;
    static constexpr int PROJECT_RATE_CENTS = 25;
    static constexpr std::uint16_t PROJECT_ENTRY = 7;

    // Whole cents of the entry as the list shows it.
    std::int64_t cents(const StoredEntry& entry) const;
    static bool countsInSum(const ChargeEntry& e);
    std::int64_t sumCents() const;
    std::map<int, std::int64_t> centsBySubscriber() const;
    std::map<int, std::int64_t> callsBySubscriber() const;
    std::map<int, std::int64_t> centsByMonth() const;  // key year x 100 + month
    std::map<int, std::int64_t> callsByMonth() const;
};

/// "3.24 DM" for 324.
std::string centsText(std::int64_t cents, const std::string& currency = "DM");

/// Runs Debian's own Python (the one with python3-openpyxl) on a script of tests/reports with
/// arguments; its standard output.
std::string debianPython(const std::string& script, const std::string& arguments);
bool debianPythonPresent();

/// The lines of text split at TABs (empty lines left out).
std::vector<std::vector<std::string>> tabbedLines(const std::string& text);

}  // namespace rz
