/*
 * Turns stored values into the texts of a report. Names and numbers go through trimmedReportText,
 * which converts first and trims afterwards. reportFilterLine alone stays in CP437, because
 * entriesReportInput converts its result; converting it here as well would garble the umlauts.
 */
#include "reports/report_text.h"

#include <algorithm>

#include "base/text_format.h"
#include "charges/full_year.h"
#include "charges/shortened_number.h"
#include "directory/name_substitution.h"
#include "platform/cp437.h"
#include "platform/date_time.h"
#include "reports/charge_number_text.h"
#include "reports/filter_description.h"

namespace rz {

namespace {

// The report has room for the whole visible name of a directory entry.
constexpr int REPORT_NAME_WIDTH = static_cast<int>(NAME_CAPACITY) - 1;

// Removes blanks only, no tabs or line ends. A text of nothing but blanks gives "", and " 21 "
// keeps positions 1 to 2, a length of 2.
std::string trimmed(std::string text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string reportText(std::string_view cp437Text) {
    // Numbers and most names are plain ASCII, the same in both encodings.
    if (std::all_of(cp437Text.begin(), cp437Text.end(),
                    [](char c) { return c >= ' ' && c <= '~'; }))
        return std::string(cp437Text);
    // Control bytes, NUL and everything above "~" come here, whether char is signed or not: as a
    // negative value such a byte fails the first comparison, as a positive one the second.
    std::string text = cp437ToUtf8(cp437Text);
    std::erase(text, '\0');
    return text;
}

std::string trimmedReportText(std::string_view cp437Text) {
    return trimmed(reportText(cp437Text));
}

std::string shownAmount(double amount) {
    return amountText(amount, 0);
}

// code indexes the table directly, so it must be a valid subscriber code.
std::string subscriberName(const ReportSources& sources, int code) {
    return trimmedReportText(sources.subscribers.codes[code].name);
}

std::string subscriberKey(int code) {
    return code == SUBSCRIBER_AVA ? "AVA" : std::to_string(code);
}

// The comparison is by text: code 21 named " 21" trims to "21", equals its initial name and gives
// "", even if someone entered that name by hand.
std::string givenSubscriberName(const ReportSources& sources, int code) {
    std::string name = subscriberName(sources, code);
    return name == trimmed(initialSubscriberName(code)) ? std::string() : name;
}

std::string subscriberLabel(const ReportSources& sources, int code) {
    std::string name = givenSubscriberName(sources, code);
    return name.empty() ? subscriberKey(code) : name;
}

// Projects count from 1 and the array from 0, so project 25 reads element 24; the range test keeps
// 0 from reading before the array.
std::string projectName(const ReportSources& sources, int project) {
    if (project < 1 || project > PROJECT_COUNT) return {};
    return trimmedReportText(sources.record.projects[project - 1].name);
}

std::string reportNumber(const ReportSources& sources, const ChargeEntry& entry) {
    return trimmedReportText(
        shortenedNumber(chargeNumberText(entry), sources.record.shortenDigits));
}

// ReportRowMaker calls this only for a directoryIndex other than 0 and leaves the name empty
// otherwise.
std::string directoryName(const ReportSources& sources, std::uint16_t directoryIndex,
                          const ChargeEntry& entry) {
    return trimmedReportText(
        substitutedName(sources.directory, directoryIndex, entry.number, REPORT_NAME_WIDTH));
}

// The year is expanded first because 29.02. depends on it: 2024 has that day, 2026 does not.
bool hasCalendarDate(const ChargeEntry& e) {
    return dateExists(fullYear(e.year), e.month, e.day);
}

std::string entryDate(const ChargeEntry& e) {
    return hasCalendarDate(e) ? paddedDateText(e.day, e.month, fullYear(e.year)) : std::string();
}

std::string timeOfDay(const ChargeEntry& e) {
    return zeroPadded(e.hour, 2) + ":" + zeroPadded(e.minute, 2);
}

std::string connectionTime(const ChargeEntry& e) {
    if (e.callType != CallType::Memory) return {};
    return connectionTimeText(e.durationHours, e.durationMinutes, e.durationSeconds);
}

// 202603 splits into 202603 % 100 = 3, padded to "03", and 202603 / 100 = 2026.
std::string monthLabel(int monthKey) {
    return zeroPadded(static_cast<unsigned>(monthKey % MONTH_KEY_FACTOR), 2) + "/" +
           std::to_string(monthKey / MONTH_KEY_FACTOR);
}

std::string reportFilterLine(const FilterSettings& f, const SubscriberTable& subscribers) {
    // One restriction is enough for the full description: a single type switched off, one active
    // date or time bound, or a subscriber other than 0.
    const bool everyType =
        f.filterOutgoing && f.filterIncoming && f.filterTransferred && f.filterMemory;
    const bool unfiltered = everyType && !f.fromDateActive && !f.toDateActive &&
                            !f.fromTimeActive && !f.toTimeActive && f.subscriberFilter == 0;
    // The print's text alone would read just "Gebühren".
    if (unfiltered) return cp437("Gebühren aller Gespräche (kein Filter)");
    return filterDescription(f, subscribers);
}

}  // namespace rz
