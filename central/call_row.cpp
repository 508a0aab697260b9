/*
 * Turns a raw record into the column texts of a table row. CallRowMaker::make decodes the record,
 * applies the load's change to the subscriber, looks the number up and lets ReportRowMaker work
 * out the report row, whose values are then written as text. The raw bytes go into the row
 * unchanged beside them.
 */
#include "central/call_row.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "charges/full_year.h"
#include "platform/cp437.h"

namespace rz {
namespace {

bool leapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month must be 1 to 12, as it indexes DAYS; callTimeText tests it first.
int daysInMonth(int month, int year) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : DAYS[month - 1];
}

/// The end of the connection, when the record's date and time exist.
std::optional<std::string> callTimeText(const ChargeEntry& e) {
    const int year = fullYear(e.year);
    // An impossible date such as 30 February gives a NULL column instead of a text the server
    // would refuse.
    if (e.month < 1 || e.month > 12 || e.day < 1 || e.day > daysInMonth(e.month, year) ||
        e.hour > 23 || e.minute > 59)
        return std::nullopt;
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:00", year, e.month, e.day, e.hour,
                  e.minute);
    return std::string(text);
}

// Rounds to the nearest cent: 0.29 * 100 is 28.999999999999996 as a double, and cutting it off
// would give 0.28.
std::string centsText(double amount) {
    return hundredthsText(std::llround(amount * 100));
}

// The shortest text that reads back as the same double (as the server writes a double too).
std::string exactText(double value) {
    char text[32];
    // to_chars writes no closing zero, so the text ends at the returned pointer.
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

}  // namespace

// The sign is written apart because -5 / 100 is 0 and would lose it.
std::string hundredthsText(std::int64_t hundredths) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", hundredths < 0 ? "-" : "",
                  static_cast<long long>(std::llabs(hundredths) / 100),
                  static_cast<long long>(std::llabs(hundredths) % 100));
    return text;
}

CallRowMaker::CallRowMaker(const ReportSources& sources)
    : rows_(sources),
      matcher_(sources.directory),
      currency_(cp437ToUtf8(sources.costs.currencySymbol)) {}

CallRow CallRowMaker::make(const ChargeRecordBytes& record) {
    StoredEntry entry;
    decodeChargeEntry(record.data(), entry.record);
    ChargeEntry& e = entry.record;
    const std::optional<std::string> time = callTimeText(e);
    // The subscriber and the directory index must be set before rows_.make, which builds the
    // report row from this entry.
    e.subscriber = loadedSubscriber(e.subscriber);
    entry.directoryIndex = matcher_.find(e.number);
    ReportRow shown;
    rows_.make(entry, shown);
    CallRow row;
    row.record.assign(reinterpret_cast<const char*>(record.data()), record.size());
    row.callType = std::string(1, shown.type);
    row.subscriber = std::to_string(shown.subscriber);
    row.subscriberName = *shown.subscriberName;
    row.callTime = time;
    row.number = *shown.number;
    row.directoryName = *shown.name;
    row.units = std::to_string(shown.units);
    row.pbxAmount = hundredthsText(signedAmountHundredths(e));
    row.amount = centsText(shown.amount);
    row.counts = shown.counts;
    row.counted = exactText(shown.counted);
    row.project = std::to_string(shown.project);
    row.projectName = *shown.projectName;
    if (e.callType == CallType::Memory) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", e.durationHours, e.durationMinutes,
                      e.durationSeconds);
        row.duration = text;
    }
    return row;
}

}  // namespace rz
