/*
 * Writes HTML reports from fixture entries and compares what they show with sums worked out
 * separately from the same records. write() creates the page, html_figures.py reads it back as
 * tab-separated lines, and parse() sorts these into a ParsedReport by kind and name. Tests change
 * the fixture's entries first and only then call input() and write(). Markup and outside
 * references are checked on the bytes of the page itself. The final test looks at the text of the
 * filter line without a page.
 */
#include "reports/html_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "charges/cost_rules.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "reports/distribution.h"
#include "reports/report_text.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

// What html_figures.py read from a report: "kind\tname\tvalue..." lines by kind and name.
struct ParsedReport {
    // Keyed by the name the page gives a value. The tests mostly read with at(), which throws on a
    // name that is missing, so a vanished figure fails the test and does not pass as an empty
    // text.
    std::map<std::string, std::string> figures, texts;
    std::map<std::string, int> bars;
    std::map<std::string, std::vector<std::string>> labels, ticks;
    std::map<std::string, std::vector<std::string>> summaries;  // rows joined by " | "
    std::vector<std::string> calls;  // the cells of a row joined by " | "
    // Stays -1 when the page has no row count at all, which is different from a call table with 0
    // rows.
    int callRows = -1;
    // Kept for failure messages and for searching everything that was read at once.
    std::string raw;
};

std::string joined(const std::vector<std::string>& fields, size_t first) {
    std::string row;
    // The separator is written before each field but the first, so an empty field keeps its place:
    // a subscriber without a name reads "21 |  | 3 | 3.24 DM".
    for (size_t i = first; i < fields.size(); ++i) row += (i > first ? " | " : "") + fields[i];
    return row;
}

ParsedReport parse(const std::string& file) {
    ParsedReport parsed;
    parsed.raw = debianPython("html_figures.py", "'" + file + "'");
    for (const std::vector<std::string>& fields : tabbedLines(parsed.raw)) {
        // Shorter lines have no name to file them under, and the iterator begin() + 2 further down
        // needs at least two fields.
        if (fields.size() < 2) continue;
        const std::string value = fields.size() > 2 ? fields[2] : "";
        const std::vector<std::string> rest(fields.begin() + 2, fields.end());
        if (fields[0] == "figure") parsed.figures[fields[1]] = value;
        if (fields[0] == "text") parsed.texts[fields[1]] = value;
        if (fields[0] == "bars") parsed.bars[fields[1]] = std::stoi(value);
        if (fields[0] == "labels") parsed.labels[fields[1]] = rest;
        if (fields[0] == "ticks") parsed.ticks[fields[1]] = rest;
        // Summary rows carry the name of their table in field 1, so the cells start at field 2.
        // Several rows share one name and are appended in page order.
        if (fields[0] == "summary") parsed.summaries[fields[1]].push_back(joined(fields, 2));
        if (fields[0] == "rows") parsed.callRows = std::stoi(value);
        // A call row has no name; its cells start right after the kind.
        if (fields[0] == "call") parsed.calls.push_back(joined(fields, 1));
    }
    return parsed;
}

struct HtmlReport : ::testing::Test {
    TempFolder dir;
    ReportFixture fixture;

    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so parse() is not reached without
        // Python.
        if (!debianPythonPresent()) GTEST_SKIP() << "/usr/bin/python3 is missing";
    }
    // Returns the path so that the call can stand inside parse(). A second call in the same test
    // replaces the page. ASSERT_EQ is not possible here, as it needs a function that returns void.
    std::string write(const ReportInput& input) {
        const std::string file = dir.path("bericht.html");
        EXPECT_EQ(writeHtmlReport(file, input), IO_OK);
        return file;
    }
};

TEST_F(HtmlReport, EveryFigureEqualsTheSumsOfTheRecords) {
    const ParsedReport r = parse(write(fixture.input()));
    // Has to stop the test on a wrong count, because the checks below index r.calls up to the last
    // row.
    ASSERT_EQ(r.callRows, 7) << r.raw;

    std::map<char, int> calls;
    // For the memory entry of 1.21 the calculation below is 121 * 10 / 121.0 = 10 units.
    std::int64_t units = 0;
    // One element more than there are bands, since the bands are numbered from 1.
    std::array<std::int64_t, TARIFF_BAND_COUNT + 1> bands{};
    std::int64_t tariffTotal = 0;
    for (const StoredEntry& s : fixture.entries) {
        const ChargeEntry& e = s.record;
        ++calls[static_cast<char>(e.callType)];
        // A memory entry's units follow from its amount and the unit cost 0.121.
        units += e.callType == CallType::Memory ? std::lround(e.amountHundredths * 10 / 121.0)
                                                : e.units;
        // The total takes in all call types, while a band takes only outgoing and memory calls.
        // The compensation of 0.50 is thus in the total but in no band.
        tariffTotal += e.amountHundredths;
        if (e.callType == CallType::Outgoing || e.callType == CallType::Memory)
            bands[tariffBand(e.hour)] += e.amountHundredths;
    }
    for (const char type : {'G', 'K', 'V', 'M', 'A'})
        EXPECT_EQ(r.figures.at(std::string("calls-") + type), std::to_string(calls[type])) << type;
    EXPECT_EQ(r.figures.at("units"), std::to_string(units));
    EXPECT_EQ(r.figures.at("sum"), centsText(fixture.sumCents()));
    for (const auto& [subscriber, cents] : fixture.centsBySubscriber())
        EXPECT_EQ(r.figures.at("subscriber-" + std::to_string(subscriber)), centsText(cents));
    for (const auto& [month, cents] : fixture.centsByMonth()) {
        EXPECT_EQ(r.figures.at("month-" + std::to_string(month) + "-amount"), centsText(cents));
        EXPECT_EQ(r.figures.at("month-" + std::to_string(month) + "-calls"),
                  std::to_string(fixture.callsByMonth().at(month)));
    }
    for (int band = 1; band <= TARIFF_BAND_COUNT; ++band)
        EXPECT_EQ(r.figures.at("tariff-" + std::to_string(band)), centsText(bands[band])) << band;
    EXPECT_EQ(r.figures.at("tariff-total"), centsText(tariffTotal));

    // The project entry (12 units at 0.25) and the rest without project.
    EXPECT_EQ(r.figures.at("project-3"), centsText(12 * ReportFixture::PROJECT_RATE_CENTS));
    EXPECT_EQ(r.figures.at("project-0"),
              centsText(fixture.sumCents() - 12 * ReportFixture::PROJECT_RATE_CENTS));
    // Outgoing and memory numbers by amount: the project number, the memory entry, ...
    EXPECT_EQ(r.figures.at("top-1"), "3.00 DM");
    EXPECT_EQ(r.figures.at("top-2"), "1.21 DM");
    EXPECT_EQ(r.figures.at("top-3"), "0.48 DM");
    EXPECT_EQ(r.figures.at("top-4"), "0.24 DM");
    // The compensation entry of 0.50 would rank third by amount, but it is neither an outgoing nor
    // a memory call and gets no place in the list.
    EXPECT_EQ(r.figures.count("top-5"), 0u);

    // One bar per subscriber, project, month and tariff band.
    EXPECT_EQ(r.bars.at("chart-subscribers"), 3);
    EXPECT_EQ(r.bars.at("chart-projects"), 2);
    EXPECT_EQ(r.bars.at("chart-months-amount-2026"), 3);
    EXPECT_EQ(r.bars.at("chart-months-calls-2026"), 3);
    EXPECT_EQ(r.bars.at("chart-tariff"), TARIFF_BAND_COUNT);

    EXPECT_EQ(r.texts.at("title"), "Gebührenauswertung MAERZ.GEB");
    EXPECT_EQ(r.texts.at("period"), "Zeitraum: 05.03.2026 bis 01.05.2026");
    EXPECT_EQ(r.texts.at("filter"), "Gebühren aller Gespräche (kein Filter)");
    EXPECT_EQ(r.texts.at("created"), "Erstellt am 30.12.2026 um 11:40");
    EXPECT_EQ(r.texts.count("calls-limited"), 0u);
    EXPECT_EQ(r.texts.count("unit-overflows"), 0u);

    EXPECT_EQ(r.calls[0], "G | 21 | 05.03.2026 | 09:05 | 07114711 | Meier | 12 | 3.00 | 3");
    // Subscribers without a name of their own have an empty name, not their number again.
    EXPECT_EQ(r.summaries.at("subscribers"),
              (std::vector<std::string>{"21 |  | 3 | 3.24 DM", "22 | A&<B> | 3 | 2.19 DM",
                                        "23 |  | 1 | 0.00 DM"}));
    EXPECT_EQ(r.labels.at("chart-subscribers"), (std::vector<std::string>{"21", "22 A&<B>", "23"}));
    EXPECT_EQ(r.calls[3], "G | 21 | 02.04.2026 | 03:30 | [-- privat --] |  | 2 | 0.24 | --");
    // A memory call shows a duration in the column where outgoing calls show their units.
    EXPECT_EQ(r.calls[4],
              "M | A&<B> | 15.04.2026 | 23:59 | 0221999 | Müller & <Söhne> | 1:05:07 | 1.21 | --");
    EXPECT_EQ(r.calls[5], "A | A&<B> | 30.04.2026 | 12:00 | [- Ausgleich -] |  | 0 | 0.50 | --");
}

TEST_F(HtmlReport, NamesWithMarkupCharactersAreEscaped) {
    write(fixture.input());
    // The page is read directly because the parsed values already have the entities turned back
    // into characters and could not show a missing escape.
    const std::string page = dir.read("bericht.html");
    EXPECT_NE(page.find("Müller &amp; &lt;Söhne&gt;"), std::string::npos);
    EXPECT_NE(page.find("A&amp;&lt;B&gt;"), std::string::npos);
    EXPECT_EQ(page.find("<Söhne>"), std::string::npos);
    EXPECT_EQ(page.find("<B>"), std::string::npos);
    // Self-contained: nothing is fetched and nothing runs.
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("src="), std::string::npos);
    EXPECT_EQ(page.find("href="), std::string::npos);
    EXPECT_EQ(page.find("url("), std::string::npos);
}

TEST_F(HtmlReport, WithoutEntriesTheReportSaysSoAndShowsZero) {
    fixture.entries.clear();
    const ParsedReport r = parse(write(fixture.input()));
    EXPECT_EQ(r.figures.at("sum"), "0.00 DM");
    EXPECT_EQ(r.texts.at("period"), "Zeitraum: keine Gespräche");
    EXPECT_EQ(r.bars.at("chart-subscribers"), 0);
    // The call table is there with 0 rows, while the monthly summary is left out altogether.
    EXPECT_EQ(r.callRows, 0);
    EXPECT_EQ(r.summaries.count("months"), 0u);
}

TEST_F(HtmlReport, AVeryLongListShowsItsLastRowsAndSaysSo) {
    const StoredEntry first = fixture.entries[0];
    StoredEntry last = fixture.entries[1];
    const std::size_t count = HTML_CALL_ROWS_LIMIT + 2;
    // Passes the report its own walk over the entries, so 20002 calls need no list in memory: the
    // first entry is visited 20001 times and the other one once, at the very end.
    const ReportInput input = fixture.input([&](const EntryVisitor& visit) {
        for (std::size_t i = 0; i + 1 < count; ++i) visit(first);
        visit(last);
        return 0;
    });
    const ParsedReport r = parse(write(input));
    EXPECT_EQ(r.callRows, static_cast<int>(HTML_CALL_ROWS_LIMIT));
    EXPECT_EQ(r.texts.at("calls-limited"),
              "Die Tabelle zeigt die letzten 20000 von 20002 Gesprächen.");
    // These 24 characters reach up to the date. They identify the entry visited last and so show
    // that the rows dropped are the earliest ones.
    EXPECT_EQ(r.calls.back().substr(0, 24), "G | A&<B> | 06.03.2026 |");
    // The figures still take every entry.
    EXPECT_EQ(r.figures.at("calls-G"), std::to_string(count));
}

TEST_F(HtmlReport, DatesTheCalendarDoesNotHaveCountUnderARowOfTheirOwn) {
    // Day 0, month 0 and 30.02. of two calls that count (G) and one that does not (K).
    fixture.entries[1].record.day = 0;
    fixture.entries[2].record.month = 0;
    fixture.entries[3].record.day = 30;
    fixture.entries[3].record.month = 2;
    const ParsedReport r = parse(write(fixture.input()));
    // The row without a valid date holds 0.48 + 0.24 = 0.72 from the two outgoing calls; the third
    // call is counted but adds nothing. April keeps 1.21 + 0.50 = 1.71.
    EXPECT_EQ(r.summaries.at("months"),
              (std::vector<std::string>{"03/2026 | 1 | 3.00 DM", "04/2026 | 2 | 1.71 DM",
                                        "05/2026 | 1 | 0.00 DM",
                                        "ohne gültiges Datum | 3 | 0.72 DM"}));
    EXPECT_EQ(r.figures.at("month-none-calls"), "3");
    EXPECT_EQ(r.figures.at("month-none-amount"), "0.72 DM");
    // The extra row appears in the summary but gets no bar in the monthly chart.
    EXPECT_EQ(r.labels.at("chart-months-calls-2026"),
              (std::vector<std::string>{"03/2026", "04/2026", "05/2026"}));
    // The date cell stays empty, so no impossible date is printed.
    EXPECT_EQ(r.calls[1], "G | A&<B> |  | 19:40 | 069987654 |  | 4 | 0.48 | --");
    EXPECT_EQ(r.calls[3].substr(0, 13), "G | 21 |  | 0");
    EXPECT_EQ(r.texts.at("period"), "Zeitraum: 05.03.2026 bis 01.05.2026");
    EXPECT_EQ(r.raw.find("00/2026"), std::string::npos);
    EXPECT_EQ(r.raw.find(".00.2026"), std::string::npos);

    // Now no entry has a usable date, and the period line must say so, in words different from
    // those for a report without calls.
    for (StoredEntry& s : fixture.entries) s.record.day = 0;
    EXPECT_EQ(parse(write(fixture.input())).texts.at("period"), "Zeitraum: ohne gültiges Datum");
}

TEST_F(HtmlReport, MonthsWithoutCallsStandWithZeroAndEachYearHasItsCharts) {
    StoredEntry november = fixture.entries[0];
    november.record.month = 11;
    november.record.year = 25;
    // Inserted at the front to keep the entries in order of date. The stored year has two digits,
    // so 25 is shown as 2025.
    fixture.entries.insert(fixture.entries.begin(), november);
    const ParsedReport r = parse(write(fixture.input()));
    EXPECT_EQ(r.summaries.at("months"),
              (std::vector<std::string>{"11/2025 | 1 | 3.00 DM", "12/2025 | 0 | 0.00 DM",
                                        "01/2026 | 0 | 0.00 DM", "02/2026 | 0 | 0.00 DM",
                                        "03/2026 | 3 | 3.48 DM", "04/2026 | 3 | 1.95 DM",
                                        "05/2026 | 1 | 0.00 DM"}));
    EXPECT_EQ(r.labels.at("chart-months-amount-2025"),
              (std::vector<std::string>{"11/2025", "12/2025"}));
    EXPECT_EQ(r.labels.at("chart-months-calls-2026"),
              (std::vector<std::string>{"01/2026", "02/2026", "03/2026", "04/2026", "05/2026"}));
    // One scale for all years: the largest month, 3.48, is under the last tick of both.
    EXPECT_EQ(r.ticks.at("chart-months-amount-2025"), r.ticks.at("chart-months-amount-2026"));
    // November 2025 reaches only 3.00. Its scale still ends at 3.5 because March 2026, with 3.00 +
    // 0.48 = 3.48, sets the scale for both years.
    EXPECT_EQ(r.ticks.at("chart-months-amount-2025").back(), "3.5");
}

TEST_F(HtmlReport, AvaAndTheUnitLimitAreNamedInWords) {
    fixture.entries[6].record.subscriber = SUBSCRIBER_AVA;
    // One unit above the limit, 30001, is the smallest value that triggers the note.
    fixture.entries[0].record.units = SUM_UNIT_LIMIT + 1;  // a project call: counts 0
    ParsedReport r = parse(write(fixture.input()));
    EXPECT_EQ(r.summaries.at("subscribers").back(), "AVA |  | 1 | 0.00 DM");
    EXPECT_EQ(r.labels.at("chart-subscribers").back(), "AVA");
    EXPECT_EQ(r.calls[6].substr(0, 10), "V | AVA | ");
    EXPECT_EQ(r.texts.at("unit-overflows"),
              "1 Gespräch mit mehr als 30000 Einheiten zählt in der Summe 0.");
    // A second copy of the same call turns the note into the plural, which changes both the noun
    // and the verb.
    fixture.entries.push_back(fixture.entries[0]);
    r = parse(write(fixture.input()));
    EXPECT_EQ(r.texts.at("unit-overflows"),
              "2 Gespräche mit mehr als 30000 Einheiten zählen in der Summe 0.");
}

TEST(ReportFilterLine, SaysSoWhenNoFilterIsSet) {
    SubscriberTable subscribers;
    EXPECT_EQ(reportFilterLine(FilterSettings{}, subscribers),
              cp437("Gebühren aller Gespräche (kein Filter)"));
    FilterSettings f;
    // Leaving out one call type is enough to replace the "kein Filter" text. The letter K is
    // followed by a blank, which belongs to the expected result.
    f.filterIncoming = false;
    EXPECT_EQ(reportFilterLine(f, subscribers), cp437("Gebühren ohne K "));
}

}  // namespace
}  // namespace rz
