#include "reports/xlsx_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos_file.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

// What xlsx_cells.py read: per sheet, its cells as "TYPE|FORMAT|VALUE" by reference and the
// other lines as they came.
struct Workbook {
    std::vector<std::string> sheets;
    std::map<std::string, std::map<std::string, std::string>> cells;
    std::map<std::string, std::vector<std::string>> lines;  // freeze, filter, width, chart
    std::string raw;
};

Workbook read(const std::string& file) {
    Workbook book;
    book.raw = debianPython("xlsx_cells.py", "'" + file + "'");
    std::string sheet;
    for (const std::vector<std::string>& f : tabbedLines(book.raw)) {
        if (f[0] == "sheet") {
            sheet = f.at(1);
            book.sheets.push_back(sheet);
        } else if (f[0] == "cell" && f.size() >= 5) {
            book.cells[sheet][f[1]] = f[2] + "|" + f[3] + "|" + f[4];
        } else {
            std::string rest;
            for (size_t i = 1; i < f.size(); ++i) rest += (i > 1 ? " " : "") + f[i];
            book.lines[sheet].push_back(f[0] + " " + rest);
        }
    }
    return book;
}

struct XlsxReport : ::testing::Test {
    TempFolder dir;
    ReportFixture fixture;
    void SetUp() override {
        if (!debianPythonPresent()) GTEST_SKIP() << "/usr/bin/python3 is missing";
    }
};

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The amount of a cell read as "TYPE|FORMAT|VALUE".
double amountOf(const std::string& cell) {
    return std::stod(cell.substr(cell.rfind('|') + 1));
}

TEST_F(XlsxReport, OpenpyxlReadsTypedCellsTwoSheetsAndTheirCharts) {
    ASSERT_EQ(writeXlsxReport(dir.path("b.xlsx"), fixture.input()), IO_OK);
    const Workbook book = read(dir.path("b.xlsx"));
    ASSERT_EQ(book.sheets, (std::vector<std::string>{"Gespräche", "Übersicht"})) << book.raw;

    const auto& calls = book.cells.at("Gespräche");
    // Cell: type as read, number format, value. Row 2 is the project entry, row 3 a number with
    // its leading zero, row 6 the memory entry with its connection time and directory name.
    const std::pair<const char*, const char*> expected[] = {
        {"A1", "str|General|Typ"},
        {"J1", "str|General|Betrag in Summe"},
        {"L1", "str|General|Projekt"},
        {"A2", "str|@|G"},
        {"B2", "int|General|21"},
        {"D2", "datetime|dd.mm.yyyy hh:mm|2026-03-05 09:05:00"},
        {"E2", "str|@|07114711"},
        {"F2", "str|@|Meier"},
        {"H2", "int|General|12"},
        {"I2", "int|0.00 \"DM\"|3"},  // a whole number reads back as int
        {"J2", "int|0.00 \"DM\"|3"},
        {"K2", "int|General|3"},
        {"L2", "str|@|Umbau; \"Halle\" 3"},
        {"E3", "str|@|069987654"},
        {"I3", "float|0.00 \"DM\"|0.48"},
        {"I4", "int|0.00 \"DM\"|0"},  // the incoming call: no amount, nothing for the sum
        {"C6", "str|@|A&<B>"},
        {"F6", "str|@|Müller & <Söhne>"},
        {"G6", "timedelta|[h]:mm:ss|1:05:07"},
        {"H6", "int|General|10"},
        {"I6", "float|0.00 \"DM\"|1.21"},
        {"D7", "datetime|dd.mm.yyyy hh:mm|2026-04-30 12:00:00"},
    };
    for (const auto& [cell, value] : expected) {
        ASSERT_EQ(calls.count(cell), 1u) << cell;
        EXPECT_EQ(calls.at(cell), value) << cell;
    }
    EXPECT_EQ(calls.count("C2"), 0u);  // subscriber 21 has no name of its own
    EXPECT_EQ(calls.count("J4"), 0u);  // the sum does not take an incoming call
    EXPECT_EQ(calls.count("K3"), 0u);  // no project
    EXPECT_EQ(calls.count("A9"), 0u);

    const auto& callLines = book.lines.at("Gespräche");
    EXPECT_TRUE(has(callLines, "freeze A2"));
    EXPECT_TRUE(has(callLines, "filter A1:L8"));
    // Wide enough for "Müller & <Söhne>" and two more characters (and the cell margin).
    EXPECT_TRUE(has(callLines, "width F 18.7109375")) << book.raw;

    const auto& overview = book.cells.at("Übersicht");
    EXPECT_EQ(overview.at("A1"), "str|General|Teilnehmer");
    int row = 3;
    for (const auto& [subscriber, cents] : fixture.centsBySubscriber()) {
        const std::string r = std::to_string(row++);
        EXPECT_EQ(overview.at("A" + r), "str|@|" + std::to_string(subscriber));
        EXPECT_EQ(overview.count("B" + r), subscriber == 22 ? 1u : 0u) << r;  // only a name given
        EXPECT_EQ(overview.at("C" + r),
                  "int|General|" + std::to_string(fixture.callsBySubscriber().at(subscriber)));
        EXPECT_DOUBLE_EQ(amountOf(overview.at("D" + r)), cents / 100.0);
    }
    EXPECT_EQ(overview.at("A" + std::to_string(row)), "str|General|Summe");
    const std::string sum = overview.at("D" + std::to_string(row));
    EXPECT_EQ(sum, "float|0.00 \"DM\"|" + centsText(fixture.sumCents(), ""));
    // The column "Betrag in Summe" adds up to the sum; "Betrag" does not (K, V).
    double counted = 0;
    for (int r = 2; r <= 8; ++r)
        if (const auto cell = calls.find("J" + std::to_string(r)); cell != calls.end())
            counted += amountOf(cell->second);
    EXPECT_NEAR(counted, amountOf(sum), 0.001);

    // The months: the key as text, no name column.
    EXPECT_EQ(overview.at("A39"), "str|General|Monate");
    EXPECT_EQ(overview.at("B40"), "str|General|Gespräche");
    EXPECT_EQ(overview.at("A41"), "str|@|03/2026");
    EXPECT_EQ(overview.at("B41"), "int|General|3");
    EXPECT_EQ(overview.at("C41"), "float|0.00 \"DM\"|3.48");
    EXPECT_EQ(overview.count("D41"), 0u);
    const auto& overviewLines = book.lines.at("Übersicht");
    EXPECT_TRUE(has(overviewLines, "chart barChart 'Übersicht'!$D$3:$D$5 'Übersicht'!$A$3:$A$5"))
        << book.raw;
    EXPECT_TRUE(has(overviewLines, "chart barChart 'Übersicht'!$D$22:$D$23 'Übersicht'!$A$22:$A$23"))
        << book.raw;
    EXPECT_TRUE(has(overviewLines, "chart barChart 'Übersicht'!$C$41:$C$43 'Übersicht'!$A$41:$A$43"))
        << book.raw;
}

TEST_F(XlsxReport, ADateTheCalendarDoesNotHaveLeavesTheCellEmptyAndCountsApart) {
    fixture.entries[1].record.day = 0;
    fixture.entries[3].record.day = 30;
    fixture.entries[3].record.month = 2;
    fixture.entries[4].record.hour = 24;  // the date stays, without a time
    ASSERT_EQ(writeXlsxReport(dir.path("b.xlsx"), fixture.input()), IO_OK);
    const Workbook book = read(dir.path("b.xlsx"));
    const auto& calls = book.cells.at("Gespräche");
    EXPECT_EQ(calls.count("D3"), 0u);
    EXPECT_EQ(calls.count("D5"), 0u);
    EXPECT_EQ(calls.at("D6"), "datetime|dd.mm.yyyy|2026-04-15 00:00:00");
    const auto& overview = book.cells.at("Übersicht");
    EXPECT_EQ(overview.at("A43"), "str|@|05/2026");
    EXPECT_EQ(overview.at("A44"), "str|@|ohne gültiges Datum");
    EXPECT_EQ(overview.at("B44"), "int|General|2");
    EXPECT_EQ(overview.at("C44"), "float|0.00 \"DM\"|0.72");
    EXPECT_EQ(overview.at("A45"), "str|General|Summe");
    // The chart shows the months only.
    EXPECT_TRUE(has(book.lines.at("Übersicht"),
                    "chart barChart 'Übersicht'!$C$41:$C$43 'Übersicht'!$A$41:$A$43"))
        << book.raw;
}

}  // namespace
}  // namespace rz
