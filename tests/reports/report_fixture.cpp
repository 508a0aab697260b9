/*
 * Builds a fixed set of charge entries with matching settings, turns them into report input, and
 * works out the figures a report of them must show. The constructor fills the shared members;
 * input() hands the entries to entriesReportInput through a visitor. The sums by subscriber and by
 * month use the same cents and countsInSum as sumCents, so each breakdown adds up to the total,
 * 543 cents for the entries as built. The free functions at the end format amounts, split tabbed
 * text and run the Python scripts of the tests.
 */
#include "tests/reports/report_fixture.h"

#include <cstdlib>
#include <sstream>

#include "reports/report_text.h"
#include "tests/support/tmux_session.h"

namespace rz {

namespace {

// Built with an explicit length, because appending the literal "\0" would add nothing.
const std::string NUL(1, '\0');

// The index ties an entry to its speed dial entry; 0 is left for entries that have none.
StoredEntry stored(ChargeEntry e, std::uint16_t directoryIndex = 0) {
    StoredEntry s;
    s.record = std::move(e);
    s.directoryIndex = directoryIndex;
    return s;
}

// Years from 100 on count from 1900, smaller ones from 2000. So 126 and 26 both mean 2026, and the
// compensation entry falls into 202604 with the other April entries.
int monthKey(const ChargeEntry& e) {
    const int year = e.year >= 100 ? 1900 + e.year : 2000 + e.year;
    return year * 100 + e.month;
}

}  // namespace

ReportFixture::ReportFixture() {
    // One more than the number of entries, so that the highest index is valid; this must come
    // before entries are set by index.
    directory.entries.resize(SPEED_DIAL_ENTRIES + 1);
    directory.directoryParts = PART_ONE | PART_TWO;
    directory.entries[PROJECT_ENTRY] = {"07114711", "Meier" + NUL};
    directory.entries[208] = {"0221999", "M\x81ller & <S\x94hne>" + NUL};  // CP437 ü, ö
    costs.speedDialProject[PROJECT_ENTRY] = PROJECT;
    // Rates are indexed by the project number itself, while the names in the record start at 0,
    // hence PROJECT - 1 below.
    costs.projectRates[PROJECT] = PROJECT_RATE_CENTS / 100.0;
    record.projects[PROJECT - 1].name = "Umbau; \"Halle\" 3";
    setSubscriberName(subscribers, 22, "A&<B>");

    using enum CallType;
    // Fields left out keep their defaults, so 10:00 is given by the hour alone. The first entry's
    // own amount, 145, differs from its project amount, 12 * 25 = 300, so a report using the wrong
    // one is noticed.
    entries = {
        stored({.callType = Outgoing, .subscriber = 21, .minute = 5, .hour = 9, .day = 5,
                .month = 3, .year = 26, .number = "07114711", .units = 12,
                .amountHundredths = 145},
               PROJECT_ENTRY),
        stored({.callType = Outgoing, .subscriber = 22, .minute = 40, .hour = 19, .day = 6,
                .month = 3, .year = 26, .number = "069987654", .units = 4,
                .amountHundredths = 48}),
        stored({.callType = Incoming, .subscriber = 21, .hour = 10, .day = 7, .month = 3,
                .year = 26, .number = "030123"}),
        stored({.callType = Outgoing, .subscriber = 21, .minute = 30, .hour = 3, .day = 2,
                .month = 4, .year = 26, .number = "", .units = 2, .amountHundredths = 24}),
        stored({.callType = Memory, .subscriber = 22, .minute = 59, .hour = 23, .day = 15,
                .month = 4, .year = 26, .durationHours = 1, .durationMinutes = 5,
                .durationSeconds = 7, .number = "0221999", .amountHundredths = 121},
               208),
        stored({.callType = Compensation, .subscriber = 22, .hour = 12, .day = 30, .month = 4,
                .year = 126, .number = "", .amountHundredths = 50}),
        stored({.callType = Connected, .subscriber = 23, .hour = 8, .day = 1, .month = 5,
                .year = 26, .number = "0815"}),
    };
}

ReportInput ReportFixture::input() const {
    // The visitor holds a pointer to this fixture, so the fixture must stay alive and in place for
    // as long as the visitor is used.
    return input([this](const EntryVisitor& visit) {
        for (const StoredEntry& entry : entries) visit(entry);
        return 0;
    });
}

ReportInput ReportFixture::input(ShownEntries shown) const {
    return entriesReportInput(sources(), "MAERZ.GEB",
                              reportFilterLine(FilterSettings{}, subscribers), std::move(shown),
                              CREATED);
}

std::int64_t ReportFixture::cents(const StoredEntry& entry) const {
    // The project rate replaces the recorded amount, whatever that is.
    if (entry.directoryIndex == PROJECT_ENTRY) return entry.record.units * PROJECT_RATE_CENTS;
    return entry.record.amountHundredths;
}

// Incoming and transferred calls are left out of the sums but still counted as calls.
bool ReportFixture::countsInSum(const ChargeEntry& e) {
    return e.callType == CallType::Outgoing || e.callType == CallType::Memory ||
           e.callType == CallType::Compensation;
}

std::int64_t ReportFixture::sumCents() const {
    std::int64_t sum = 0;
    for (const StoredEntry& s : entries)
        if (countsInSum(s.record)) sum += cents(s);
    return sum;
}

std::map<int, std::int64_t> ReportFixture::centsBySubscriber() const {
    std::map<int, std::int64_t> sums;
    // Adds 0 instead of skipping the entry, so that subscriber 23, with only a transferred call,
    // still gets a key. The result is 324 for 21, 219 for 22 and 0 for 23.
    for (const StoredEntry& s : entries)
        sums[s.record.subscriber] += countsInSum(s.record) ? cents(s) : 0;
    return sums;
}

std::map<int, std::int64_t> ReportFixture::callsBySubscriber() const {
    std::map<int, std::int64_t> calls;
    for (const StoredEntry& s : entries) ++calls[s.record.subscriber];
    return calls;
}

std::map<int, std::int64_t> ReportFixture::centsByMonth() const {
    std::map<int, std::int64_t> sums;
    // May holds only the transferred call and stays in the map with 0, next to 348 for March and
    // 195 for April.
    for (const StoredEntry& s : entries)
        sums[monthKey(s.record)] += countsInSum(s.record) ? cents(s) : 0;
    return sums;
}

std::map<int, std::int64_t> ReportFixture::callsByMonth() const {
    std::map<int, std::int64_t> calls;
    for (const StoredEntry& s : entries) ++calls[monthKey(s.record)];
    return calls;
}

std::string centsText(std::int64_t cents, const std::string& currency) {
    // The sign is taken off first, because division and remainder of a negative number would lose
    // or repeat it: -5 gives "-0.05".
    const std::string sign = cents < 0 ? "-" : "";
    const std::int64_t magnitude = cents < 0 ? -cents : cents;
    const std::string fraction = std::to_string(magnitude % 100);
    return sign + std::to_string(magnitude / 100) + "." + (fraction.size() < 2 ? "0" : "") +
           fraction + (currency.empty() ? "" : " " + currency);
}

bool debianPythonPresent() {
    // Checks only that the interpreter can be run, not that its modules are installed.
    return std::system("test -x /usr/bin/python3") == 0;
}

std::vector<std::vector<std::string>> tabbedLines(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        // Empty fields between TABs are kept, but one after a final TAB is dropped: "a", TAB, TAB,
        // "b" gives three fields, "a", TAB only one.
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        if (!fields.empty()) lines.push_back(std::move(fields));
    }
    return lines;
}

std::string debianPython(const std::string& script, const std::string& arguments) {
    // The arguments go to the shell as they are, so the caller must quote them. Error output is
    // merged in, so a Python traceback shows up in the returned text.
    return commandOutput("/usr/bin/python3 '" + std::string(RZ_SOURCE_DIR) + "/tests/reports/" +
                         script + "' " + arguments + " 2>&1");
}

}  // namespace rz
