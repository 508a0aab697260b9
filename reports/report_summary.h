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

#include "charges/cost_settings.h"
#include "charges/entry_store.h"
#include "charges/subscriber_table.h"
#include "config/config_record.h"
#include "directory/speed_dial_directory.h"
#include "platform/date_time.h"
#include "reports/distribution.h"
#include "reports/number_table.h"

namespace rz {

/// What the reports read besides the entries.
struct ReportSources {
    const SubscriberTable& subscribers;
    const CostSettings& costs;   // amounts, currency, projects of numbers
    const ConfigRecord& record;  // project names, shortenDigits of the numbers shown
    const SpeedDialDirectory& directory;
};

using EntryVisitor = std::function<void(const StoredEntry&)>;
/// Visits every shown entry in order (directoryIndex set); returns the I/O result of reading
/// them (0 when all were read), or REPORT_STOPPED. Each call visits the same entries; the
/// report writers make one call each.
using ShownEntries = std::function<int(const EntryVisitor&)>;

/// Result of ShownEntries that ended early because the report was asked to stop (a signal):
/// the writers abandon the report as after a read error.
constexpr int REPORT_STOPPED = 1002;

/// What a report is made of.
struct ReportInput {
    ReportSources sources;
    std::string chargeFileName;  // CP437, as the title names it
    std::string filterLine;      // CP437, reportFilterLine
    ShownEntries entries;
    DateTime created;  // the caller's clock: when the report is made
};

struct AmountAndCalls {
    double amount = 0;  // of the entries that count in the sum
    std::uint64_t calls = 0;
};

struct NumberTotal {
    std::string number;                // chargeNumberText of the entries
    std::uint16_t directoryIndex = 0;  // of the first entry with this number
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
};

struct MonthTotal {
    int key = 0;  // full year x MONTH_KEY_FACTOR + month
    AmountAndCalls total;
};

/// Adds one shown entry.
void addToSummary(ReportSummary& summary, const StoredEntry& entry, const ReportSources& sources);

/// Every month from the first to the last one of byMonth, in order, those without entries with
/// zero: a gap in the calls stays visible.
std::vector<MonthTotal> everyMonth(const ReportSummary& summary);

/// The count numbers with the highest amounts, highest first (equal amounts by number).
std::vector<NumberTotal> mostExpensiveNumbers(const ReportSummary& summary, std::size_t count);

/// Index into callsByType of a type letter, or -1 for a letter the reports do not list.
int reportedTypeIndex(CallType type);

}  // namespace rz
