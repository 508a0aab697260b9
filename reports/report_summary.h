#pragma once
// The entries a report shows and the figures it draws from them. A report is made from the
// shown entries (those that pass the display filters), visited in order, possibly several
// times; the figures are gathered in one pass into a summary whose size does not depend on the
// number of entries (only on the months, subscribers and distinct numbers they hold).
//
// Amounts follow the charge list: an entry's amount is the one its list line shows, and the
// sum and every total below take the entries of types G, A and M the way the sum under the
// list takes them (with its limit on the units of a project entry).

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/date_time.h"
#include "reports/distribution.h"
#include "reports/number_table.h"
#include "reports/report_row.h"
#include "reports/report_sources.h"

namespace rz {

/// What a report is made of.
struct ReportInput {
    std::string title;       // UTF-8: what the title names (the charge file's name)
    std::string filterLine;  // UTF-8, trimmed: the trimmed reportFilterLine
    std::string currency;    // UTF-8, trimmed: the currency text of the amounts
    ShownRows rows;
    DateTime created;     // the caller's clock: when the report is made
    bool bySite = false;  // rows of several sites: a table per site and a site column
};

/// The input of a report of entries made with the program's settings: chargeFileName and
/// filterLine in CP437.
ReportInput entriesReportInput(const ReportSources& sources, const std::string& chargeFileName,
                               const std::string& filterLine, ShownEntries entries,
                               const DateTime& created);

struct AmountAndCalls {
    double amount = 0;  // of the entries that count in the sum
    std::uint64_t calls = 0;
};

struct NumberTotal {
    std::string number;  // chargeNumberText of the entries
    std::string shown;   // the number as the first entry's row shows it
    std::string name;    // its directory name in that row
    AmountAndCalls total;
};

/// The call types in the order the reports list them.
constexpr std::array<CallType, 5> REPORTED_CALL_TYPES = {CallType::Outgoing, CallType::Incoming,
                                                         CallType::Connected, CallType::Memory,
                                                         CallType::Compensation};

struct ReportDay {
    std::int32_t key = 0;              // dateKey
    int day = 0, month = 0, year = 0;  // year in full
};

/// A month's key in the summary: full year x MONTH_KEY_FACTOR + month (202603).
constexpr int MONTH_KEY_FACTOR = 100;

struct ReportSummary {
    std::uint64_t shown = 0;
    std::array<std::uint64_t, REPORTED_CALL_TYPES.size()> callsByType{};
    std::uint64_t units = 0;  // entryUnits of every shown entry
    double sum = 0;           // as the sum under the list
    std::uint64_t unitOverflows = 0;
    std::array<AmountAndCalls, SUBSCRIBER_CODE_COUNT> bySubscriber{};
    std::array<AmountAndCalls, PROJECT_COUNT + 1> byProject{};  // 0: no project
    // Entries of a date the calendar has, by month key, and the others (day or month 0,
    // 30.02.), which belong to no month.
    std::map<int, AmountAndCalls> byMonth;
    AmountAndCalls withoutDate;
    TariffDistribution tariff;          // the PBX's amounts, as the distribution window takes them
    NumberTable<NumberTotal> byNumber;  // outgoing and memory entries
    ReportDay firstDay, lastDay;        // of the earliest and the latest entry in byMonth
    // The names the first row of a subscriber or project gave it.
    std::array<std::string, SUBSCRIBER_CODE_COUNT> subscriberNames;
    std::array<std::string, PROJECT_COUNT + 1> projectKeys, projectNames;
    std::map<std::string, AmountAndCalls, std::less<>> bySite;  // rows with a site
};

struct MonthTotal {
    int key = 0;  // full year x MONTH_KEY_FACTOR + month
    AmountAndCalls total;
};

/// Adds one shown row.
void addToSummary(ReportSummary& summary, const ReportRow& row);

/// Every month from the first to the last one of byMonth, in order, those without entries with
/// zero: a gap in the calls stays visible.
std::vector<MonthTotal> everyMonth(const ReportSummary& summary);

/// The count numbers with the highest amounts, highest first (equal amounts by number).
std::vector<NumberTotal> mostExpensiveNumbers(const ReportSummary& summary, std::size_t count);

/// Index into callsByType of a type letter, or -1 for a letter the reports do not list.
int reportedTypeIndex(CallType type);

}  // namespace rz
