#pragma once
// The texts the HTML report, the workbook and the CSV share. These outputs are read by current
// tools, so they are UTF-8 (the program's CP437 texts are converted here), dates are written
// in full, and amounts are exactly the texts of the charge list without their padding.

#include <string>
#include <string_view>

#include "charges/entry_store.h"
#include "charges/filter_settings.h"
#include "reports/report_summary.h"

namespace rz {

/// The UTF-8 form of a CP437 text, without NUL bytes.
std::string reportText(std::string_view cp437Text);

/// reportText without leading and trailing blanks.
std::string trimmedReportText(std::string_view cp437Text);

/// An amount as the charge list shows it (two decimals, a point), without padding.
std::string shownAmount(double amount);

/// The name of a subscriber code (trimmed, UTF-8): " 21" gives "21", "Chef" stays.
std::string subscriberName(const ReportSources& sources, int code);

/// How the tables name a subscriber code: its number, "AVA" for the PBX's AVA (255).
std::string subscriberKey(int code);

/// The name a subscriber was given (trimmed, UTF-8), "" while it has the name it starts with
/// (its number, "-----" for AVA): a name column stays empty rather than repeat the number.
std::string givenSubscriberName(const ReportSources& sources, int code);

/// givenSubscriberName, or subscriberKey when it is "": a subscriber in one column.
std::string subscriberLabel(const ReportSources& sources, int code);

/// The name of project 1..25 from the configuration, "" for 0 (UTF-8).
std::string projectName(const ReportSources& sources, int project);

/// The number as the list shows it before a directory name takes its place (UTF-8), its last
/// digits as "x" when the configuration shortens numbers (record.shortenDigits).
std::string reportNumber(const ReportSources& sources, const ChargeEntry& entry);

/// The directory name of the entry's number, with the digits under a wildcard, or "" (UTF-8).
std::string directoryName(const ReportSources& sources, std::uint16_t directoryIndex,
                          const ChargeEntry& entry);

/// The label of the entries whose date the calendar does not have, in the month tables.
constexpr std::string_view WITHOUT_DATE_LABEL = "ohne gültiges Datum";

/// True when the calendar has the entry's date (day and month 0, 30.02. it has not).
bool hasCalendarDate(const ChargeEntry& entry);

/// The entry's date as paddedDateText writes it ("05.03.2026"), "" when the calendar does not
/// have it.
std::string entryDate(const ChargeEntry& entry);
/// "09:05".
std::string timeOfDay(const ChargeEntry& entry);
/// The connection time of a type M entry (connectionTimeText, "1:05:07"); "" for other types.
std::string connectionTime(const ChargeEntry& entry);
/// "03/2026" for a month key of the summary.
std::string monthLabel(int monthKey);

/// The filter line of a report (CP437): the filter description of the overview print, and
/// "Gebühren aller Gespräche (kein Filter)" when no filter is set.
std::string reportFilterLine(const FilterSettings& filters, const SubscriberTable& subscribers);

}  // namespace rz
