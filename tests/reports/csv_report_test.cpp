/*
 * Checks the CSV report at two levels: csvField() on single values, and writeCsvReport() on the
 * entries of a shared fixture. A field first gets an apostrophe if a spreadsheet could take it for
 * a formula, and is then quoted if it contains a separator, a quote or a line break. The whole
 * file is compared as bytes and also read back by Python's csv module, which must return the
 * fields as they were before quoting.
 */
#include "reports/csv_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/dos_file.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

// The separator is the semicolon. It, a quote, CR or LF causes quoting, and inner quotes are
// doubled; blanks, umlauts, & and angle brackets do not.
TEST(CsvField, QuotesOnlyWhatWouldBreakTheColumns) {
    const struct {
        std::string field, written;
    } cases[] = {
        {"069987654", "069987654"},
        {"Müller & <Söhne>", "Müller & <Söhne>"},
        {"", ""},
        {"a;b", "\"a;b\""},
        {"Umbau \"Halle\"", "\"Umbau \"\"Halle\"\"\""},
        {"zwei\r\nZeilen", "\"zwei\r\nZeilen\""},
        {"nur\nLF", "\"nur\nLF\""},
    };
    for (const auto& c : cases) EXPECT_EQ(csvField(c.field), c.written) << c.field;
}

// A field is marked when it starts with =, +, -, @, tab or CR, unless the whole of it is a signed
// number. So -12 and -0.13 stay as they are, but -0. has no digit after its point and -1+1 goes on
// after the number: both get the apostrophe.
TEST(CsvField, MarksAsTextWhatASpreadsheetWouldTakeForAFormula) {
    const struct {
        std::string field, written;
    } cases[] = {
        {"=HYPERLINK(\"http://x.de\")", "\"'=HYPERLINK(\"\"http://x.de\"\")\""},
        {"=1+1", "'=1+1"},
        {"+Umbau", "'+Umbau"},
        {"-Chef", "'-Chef"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\t0711", "'\t0711"},
        {"\r0711", "\"'\r0711\""},  // quoted for its CR: the mark inside the quotes
        {"=A1;B1", "\"'=A1;B1\""},
        {"-", "'-"},
        {"-1+1", "'-1+1"},
        {"-0.", "'-0."},
        {"+", "'+"},
        // Numbers stay numbers.
        {"-0.13", "-0.13"},
        {"-12", "-12"},
        {"+5", "+5"},
        {"1234.50", "1234.50"},
        // Only the first character counts.
        {"a=1", "a=1"},
        {" =1", " =1"},
        {"0711-4711", "0711-4711"},
    };
    for (const auto& c : cases) EXPECT_EQ(csvField(c.field), c.written) << c.field;
}

struct CsvReport : ::testing::Test {
    TempFolder dir;
    ReportFixture fixture;
};

TEST_F(CsvReport, PythonsCsvReaderGetsEveryFieldAsWritten) {
    if (!debianPythonPresent()) GTEST_SKIP() << "/usr/bin/python3 is missing";
    ASSERT_EQ(writeCsvReport(dir.path("b.csv"), fixture.input()), IO_OK);
    // The script prints one row per line with the fields joined by a bar, so a row whose quoting
    // went wrong would show up as shifted or extra fields. The path is put in single quotes for
    // the shell.
    std::istringstream rows(debianPython("csv_rows.py", "'" + dir.path("b.csv") + "'"));
    std::vector<std::string> read;
    for (std::string row; std::getline(rows, row);) read.push_back(row);
    const std::vector<std::string> expected = {
        "Typ|Tln|Teilnehmer|Datum|Uhrzeit|Rufnummer|Name|Dauer|Einheiten|Betrag|Währung|Proj.-Nr."
        "|Projekt",
        "G|21|21|2026-03-05|09:05|07114711|Meier||12|3.00|DM|3|Umbau; \"Halle\" 3",
        "G|22|A&<B>|2026-03-06|19:40|069987654|||4|0.48|DM||",
        "K|21|21|2026-03-07|10:00|030123|||0|0.00|DM||",
        "G|21|21|2026-04-02|03:30|[-- privat --]|||2|0.24|DM||",
        "M|22|A&<B>|2026-04-15|23:59|0221999|Müller & <Söhne>|1:05:07|10|1.21|DM||",
        "A|22|A&<B>|2026-04-30|12:00|[- Ausgleich -]|||0|0.50|DM||",
        "V|23|23|2026-05-01|08:00|0815|||0|0.00|DM||",
    };
    EXPECT_EQ(read, expected);
}

TEST_F(CsvReport, StartsWithTheByteOrderMarkAndEndsLinesWithCrLf) {
    ASSERT_EQ(writeCsvReport(dir.path("b.csv"), fixture.input()), IO_OK);
    const std::string bytes = dir.read("b.csv");
    // Three bytes of byte order mark and the first three letters of the heading.
    EXPECT_EQ(bytes.substr(0, 6), "\xEF\xBB\xBFTyp");
    EXPECT_NE(bytes.find("Projekt\r\nG;21;21;2026-03-05;09:05;07114711;Meier;;12;3.00;DM;3;"
                         "\"Umbau; \"\"Halle\"\" 3\"\r\n"),
              std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

TEST_F(CsvReport, NamesAndNumbersThatLookLikeFormulasAreWrittenAsTextAndAmountsAsNumbers) {
    const std::string NUL(1, '\0');
    fixture.directory.entries[ReportFixture::PROJECT_ENTRY].name =
        "=HYPERLINK(\"http://x.de\")" + NUL;                                 // from the directory
    fixture.record.projects[ReportFixture::PROJECT - 1].name = "+Umbau; 3";  // configuration
    setSubscriberName(fixture.subscribers, 22, "@A1");
    setSubscriberName(fixture.subscribers, 23, "-2+3");
    // The index follows the order of the fixture's entries: 2 is the incoming call, 5 the
    // compensation.
    fixture.entries[2].record.number = "=2*3";                    // from the PBX line
    // The amount is a signed 24-bit value: 1000000h - 13 is FFFFF3h, which is read as -13
    // hundredths. It must appear as the number -0.13 without an apostrophe.
    fixture.entries[5].record.amountHundredths = 0x1000000 - 13;  // compensation of -0.13
    ASSERT_EQ(writeCsvReport(dir.path("b.csv"), fixture.input()), IO_OK);
    // The project name needs both treatments, and the apostrophe goes inside the quotes.
    // Subscriber 22 is marked in each of its three lines.
    EXPECT_EQ(
        dir.read("b.csv"),
        "\xEF\xBB\xBFTyp;Tln;Teilnehmer;Datum;Uhrzeit;Rufnummer;Name;Dauer;Einheiten;Betrag;"
        "W\xC3\xA4hrung;Proj.-Nr.;Projekt\r\n"
        "G;21;21;2026-03-05;09:05;07114711;\"'=HYPERLINK(\"\"http://x.de\"\")\";;12;3.00;DM;3;"
        "\"'+Umbau; 3\"\r\n"
        "G;22;'@A1;2026-03-06;19:40;069987654;;;4;0.48;DM;;\r\n"
        "K;21;21;2026-03-07;10:00;'=2*3;;;0;0.00;DM;;\r\n"
        "G;21;21;2026-04-02;03:30;[-- privat --];;;2;0.24;DM;;\r\n"
        "M;22;'@A1;2026-04-15;23:59;0221999;M\xC3\xBCller & <S\xC3\xB6hne>;1:05:07;10;1.21;DM;;"
        "\r\n"
        "A;22;'@A1;2026-04-30;12:00;[- Ausgleich -];;;0;-0.13;DM;;\r\n"
        "V;23;'-2+3;2026-05-01;08:00;0815;;;0;0.00;DM;;\r\n");
}

TEST_F(CsvReport, ADateTheCalendarDoesNotHaveIsAnEmptyField) {
    // Day 0, month 0 and 30 February each leave the date empty while the line keeps its other
    // columns. Searching from the preceding CR LF ties each match to the start of a line, and the
    // unchanged memory entry shows that a real date is still written.
    fixture.entries[1].record.day = 0;
    fixture.entries[2].record.month = 0;
    fixture.entries[3].record.day = 30;
    fixture.entries[3].record.month = 2;
    ASSERT_EQ(writeCsvReport(dir.path("b.csv"), fixture.input()), IO_OK);
    const std::string bytes = dir.read("b.csv");
    EXPECT_NE(bytes.find("\r\nG;22;A&<B>;;19:40;069987654;"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\r\nK;21;21;;10:00;030123;"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\r\nG;21;21;;03:30;"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\r\nM;22;A&<B>;2026-04-15;23:59;"), std::string::npos) << bytes;
}

}  // namespace
}  // namespace rz
