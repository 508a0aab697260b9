// The euro, kept as its code page byte D5h: "€" wherever a text leaves in UTF-8, the byte itself
// in code page 437 (prints to a device).

#include <gtest/gtest.h>

#include <string>

#include "config/config_record.h"
#include "platform/dos_file.h"
#include "platform/print_charset.h"
#include "reports/csv_report.h"
#include "reports/html_report.h"
#include "reports/xlsx_report.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

// The constructor sets the symbol before a test asks for fixture.input(), so each report below is
// written with the euro and not with the fixture's own currency.
struct Euro : ::testing::Test {
    TempFolder dir;
    ReportFixture fixture;
    Euro() { fixture.costs.currencySymbol = EURO_SYMBOL; }
};

TEST_F(Euro, CsvAndHtmlWriteTheEuroSign) {
    ASSERT_EQ(writeCsvReport(dir.path("b.csv"), fixture.input()), IO_OK);
    const std::string csv = dir.read("b.csv");
    // The amount comes from the project rate: 12 units at 0.25 give 3.00.
    EXPECT_NE(csv.find("Meier;;12;3.00;€;3;"), std::string::npos) << csv;
    // In UTF-8, D5h can only lead a character from U+0540 to U+057F, which this report has no use
    // for. Finding it would mean that a symbol went out unconverted.
    EXPECT_EQ(csv.find('\xD5'), std::string::npos);

    ASSERT_EQ(writeHtmlReport(dir.path("b.html"), fixture.input()), IO_OK);
    const std::string html = dir.read("b.html");
    EXPECT_NE(html.find("3.00 €"), std::string::npos);
    EXPECT_EQ(html.find('\xD5'), std::string::npos);
}

TEST_F(Euro, TheWorkbookShowsAmountsWithTheEuroSign) {
    if (!debianPythonPresent()) GTEST_SKIP() << "/usr/bin/python3 is missing";
    ASSERT_EQ(writeXlsxReport(dir.path("b.xlsx"), fixture.input()), IO_OK);
    const std::string cells = debianPython("xlsx_cells.py", "'" + dir.path("b.xlsx") + "'");
    // The cell keeps the plain number 3, and the sign comes from its number format, so a
    // spreadsheet can still calculate with the amount.
    EXPECT_NE(cells.find("cell\tI2\tint\t0.00 \"€\"\t3"), std::string::npos) << cells;
}

TEST(EuroPrint, ACommandGetsTheEuroSignADeviceTheByte) {
    // The blank after \xD5 also ends the hex escape, and the closing CR, LF and form feed must
    // come through both conversions unchanged.
    const std::string job = "Summe =  13.95 \xD5 \r\n\f";
    EXPECT_EQ(printJobText(job, std::string(CHARSET_UTF8)), "Summe =  13.95 € \r\n\f");
    EXPECT_EQ(printJobText(job, std::string(CHARSET_CP437)), job);
}

}  // namespace
}  // namespace rz
