/*
 * Prints the charge overview with printOverview and compares the resulting bytes with text put
 * together here. OverviewFixture holds the output port, settings, entries and filters of a job;
 * listLine is both the job's line callback and, through entryLines, part of the expected text.
 * Jobs on port 3 go to a file named without a folder, so those tests enter a temporary folder
 * first, while ports 1 and 2 are pointed at a path or a shell command. One test checks
 * filterDescription alone, without printing.
 */
#include "reports/printer_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/cp437.h"
#include "reports/filter_description.h"
#include "tests/support/headless_ui.h"
#include "ui/ui_reporter.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

const std::string HEADER =
    "    Typ   Tln     Datum/Uhrzeit      Rufnummer/Name    Dauer/TE   Betrag   Prj\r\n"
    "    " +
    std::string(75, '\xC4') + "\r\n";

std::string listLine(int v) {
    char text[80];
    std::snprintf(text, sizeof text, "%-74s", ("G 21 line " + std::to_string(v)).c_str());
    return text;
}

// Both ends are included and numbering starts at 1, as in the calls the job makes to its line
// callback.
std::string entryLines(int first, int last) {
    std::string lines;
    for (int v = first; v <= last; ++v) lines += "    " + listLine(v) + "\r\n";
    return lines;
}

// The caller passes the page number already padded to three places, "  1" for the first page.
std::string footer(const std::string& page) {
    return "\r\n     Seite " + page + "\r\n\f";
}

// The sum comes padded to eight places, " 1234.50" or "    0.00". The filter line is given in
// UTF-8 and converted here, since the job writes CP437.
std::string totalBlock(const std::string& sum, const std::string& filterLine) {
    return "    " + std::string(75, '\xC4') + "\r\n" + std::string(42, ' ') +
           cp437("Gebührensumme =      ") + sum + " DM\r\n\r\n    " + cp437(filterLine) + "\r\n\f";
}

struct OverviewFixture {
    // Port 3 prints to the named file. For the other ports the device starts as a bare "LPT", so a
    // test can see that a successful job adds the port number.
    explicit OverviewFixture(int entries, int printerPort = 3) {
        config.record.printerPort = static_cast<uint8_t>(printerPort);
        config.record.printerPageLines = 60;
        config.record.currencySymbol = "DM";
        config.printerDevice = printerPort == 3 ? "RIREZOR.PRN" : "LPT";
        store.visible.resize(entries);  // the lines come from listLine
        store.filteredSum = 1234.5;
    }
    // The settings and the output stay in the fixture between calls, so a second print on the same
    // fixture starts from what the first one left.
    bool print(HeadlessUi& h) {
        UiReporter reporter(h.ui);
        return printOverview(reporter, output, config, store, filters, subscribers, listLine);
    }
    PrinterOutput output;
    ConfigState config;
    EntryStore store;
    FilterSettings filters;
    SubscriberTable subscribers;
};

}  // namespace

TEST(PrinterOutput, OverviewPagesEveryPageLinesEntries) {
    TempFolder dir;
    CurrentFolder here(dir.root());
    HeadlessUi h;
    // With 60 lines to a page, 120 entries fill two pages exactly. The page break comes right
    // after entries 60 and 120 and does not wait for a further entry.
    OverviewFixture overview(120);
    ASSERT_TRUE(overview.print(h));
    // An exact multiple of the page length: the total block follows on a third page.
    EXPECT_EQ(dir.read("RIREZOR.PRN"), HEADER + entryLines(1, 60) + footer("  1") + HEADER +
                                           entryLines(61, 120) + footer("  2") + HEADER +
                                           totalBlock(" 1234.50", "Gebühren "));
}

TEST(PrinterOutput, EmptyOverviewAndEveryJobReplacesTheFile) {
    TempFolder dir;
    CurrentFolder here(dir.root());
    HeadlessUi h;
    // The longer job runs first: if the second one appended to the file or failed to cut it, lines
    // of the 61 entries would still be in the result.
    OverviewFixture many(61);
    ASSERT_TRUE(many.print(h));
    OverviewFixture none(0);
    // An empty list still gets its header and total block, but no page footer. The zero sum keeps
    // its eight places.
    none.store.filteredSum = 0;
    none.filters.filterIncoming = false;
    ASSERT_TRUE(none.print(h));
    EXPECT_EQ(dir.read("RIREZOR.PRN"), HEADER + totalBlock("    0.00", "Gebühren ohne K "));
}

TEST(PrinterOutput, NoPageBreaksWithZeroPageLines) {
    TempFolder dir;
    CurrentFolder here(dir.root());
    HeadlessUi h;
    OverviewFixture overview(3);
    // Zero turns paging off: no footer is written, and the form feed after the total block is the
    // only one in the job.
    overview.config.record.printerPageLines = 0;
    ASSERT_TRUE(overview.print(h));
    EXPECT_EQ(dir.read("RIREZOR.PRN"),
              HEADER + entryLines(1, 3) + totalBlock(" 1234.50", "Gebühren "));
}

TEST(PrinterOutput, FilterDescriptionNamesEveryActiveFilter) {
    SubscriberTable subscribers;
    setSubscriberName(subscribers, 21, "Chef");
    FilterSettings f;
    EXPECT_EQ(filterDescription(f, subscribers), cp437("Gebühren "));

    // The end has a time but no date, so only "17:30" follows "bis". Days, months and hours carry
    // no leading zero, minutes do: 8:05. The types switched off are listed by letter after one
    // "ohne".
    f.fromDateActive = true;
    f.fromDay = 1, f.fromMonth = 3, f.fromYear = 97;
    f.fromTimeActive = true;
    f.fromHour = 8, f.fromMinute = 5;
    f.toTimeActive = true;
    f.toHour = 17, f.toMinute = 30;
    f.filterIncoming = false;
    f.filterMemory = false;
    f.subscriberFilter = 21;
    EXPECT_EQ(filterDescription(f, subscribers),
              cp437("Gebühren ab 1.3.97 8:05 bis 17:30 ohne K M nur Tln Chef"));

    // The opposite case: an end date without a time or a start, and the two types the first case
    // left on. With no subscriber filter the text ends in a blank.
    FilterSettings g;
    g.toDateActive = true;
    g.toDay = 31, g.toMonth = 12, g.toYear = 99;
    g.filterOutgoing = false;
    g.filterTransferred = false;
    EXPECT_EQ(filterDescription(g, subscribers), cp437("Gebühren bis 31.12.99 ohne G V "));
}

TEST(PrinterOutput, ControlBytesOfNamesReachTheOverviewAsStandIns) {
    TempFolder dir;
    CurrentFolder here(dir.root());
    HeadlessUi h;
    OverviewFixture overview(2);
    overview.config.record.printerPageLines = 0;
    overview.config.record.currencySymbol = "D\x0C";  // a form feed in the configuration
    setSubscriberName(overview.subscribers, 21, "\033E\a");
    overview.filters.subscriberFilter = 21;
    // The job is started directly here because print of the fixture is tied to listLine.
    UiReporter reporter(h.ui);
    // A directory name holding a bell, a line feed and the start of a printer command.
    const auto lineWithName = [](int v) {
        // Replaces 11 of the padding blanks by 11 bytes, so the line keeps its 74 characters.
        std::string line = listLine(v);
        return line.replace(30, 11, "Be\al\n\033E\x7F\r\t\x0C");
    };
    ASSERT_TRUE(printOverview(reporter, overview.output, overview.config, overview.store,
                              overview.filters, overview.subscribers, lineWithName));
    std::string lines;
    for (int v = 1; v <= 2; ++v) {
        // Each control byte, 0x7F included, turns into one "?", while the printable letters
        // between them stay. The width is unchanged, so the columns behind a name do not shift.
        std::string line = listLine(v);
        lines += "    " + line.replace(30, 11, "Be?l??E????") + "\r\n";
    }
    // The job's own CR LF and form feed stay; nothing of the data is a control byte.
    EXPECT_EQ(dir.read("RIREZOR.PRN"), HEADER + lines + "    " + std::string(75, '\xC4') + "\r\n" +
                                           std::string(42, ' ') + cp437("Gebührensumme =      ") +
                                           " 1234.50 D?\r\n\r\n    " +
                                           cp437("Gebühren nur Tln ?E?") + "\r\n\f");
}

TEST(PrinterOutput, PrinterNotReadyIsShownAndTestedAgain) {
    TempFolder dir;
    HeadlessUi h;
    OverviewFixture overview(2, 1);
    // Nothing exists at this path yet, which makes the printer count as not ready.
    overview.output.targets.lpt1 = dir.path("lp0");
    bool shown = false;
    // The look at the screen and the key press are set up before printing, because the message
    // appears while print is still running.
    h.backend.inspect([&] { shown = findOnScreen(h.ui, "Kein Printer angeschlossen!").found(); });
    h.backend.type("\r");
    EXPECT_FALSE(overview.print(h));
    EXPECT_TRUE(shown);
    EXPECT_EQ(overview.config.printerDevice, "LPT");

    // Creating the file makes the target ready. The second attempt on the same fixture must test
    // the port again, and only now does the device become "LPT1".
    dir.write("lp0", "");
    ASSERT_TRUE(overview.print(h));
    EXPECT_EQ(overview.config.printerDevice, "LPT1");
    EXPECT_EQ(dir.read("lp0"), HEADER + entryLines(1, 2) + totalBlock(" 1234.50", "Gebühren "));
}

TEST(PrinterOutput, JobGoesThroughAPrintCommand) {
    TempFolder dir;
    HeadlessUi h;
    OverviewFixture overview(1, 2);
    // A target starting with "|" is a shell command that gets the job as its input. The single
    // quotes keep a path with blanks in one piece.
    overview.output.targets.lpt2 = "|cat > '" + dir.path("job") + "'";
    overview.output.targets.lpt2Charset = "CP437";  // the job's own bytes (UTF-8 by default)
    ASSERT_TRUE(overview.print(h));
    EXPECT_EQ(overview.config.printerDevice, "LPT2");
    // The file is read as soon as print returns, so the job has to have closed the pipe and waited
    // for the command by then.
    EXPECT_EQ(dir.read("job"), HEADER + entryLines(1, 1) + totalBlock(" 1234.50", "Gebühren "));
}

TEST(PrinterOutput, WriteErrorEndsTheJobAndIsShown) {
    HeadlessUi h;
    OverviewFixture overview(500, 1);
    // The command ends without reading its input, so writing to the pipe fails once it is gone.
    overview.output.targets.lpt1 = "|exit 1";
    int linesAsked = 0;
    bool shown = false;
    h.backend.inspect([&] { shown = findOnScreen(h.ui, "Fehler beim Schreiben!").found(); });
    h.backend.type("\r");
    UiReporter reporter(h.ui);
    EXPECT_FALSE(printOverview(reporter, overview.output, overview.config, overview.store,
                               overview.filters, overview.subscribers, [&](int v) {
                                   ++linesAsked;
                                   // 500 lines of 4000 characters make about 2 MB, far more than a
                                   // pipe can buffer, so the failure must show up before the last
                                   // line is asked for.
                                   return std::string(4000, 'x') + std::to_string(v);
                               }));
    EXPECT_TRUE(shown);
    EXPECT_LT(linesAsked, 500);  // writing stopped at the failure
    // The port must be closed after a failed job too.
    EXPECT_FALSE(overview.output.port.isOpen());
}

}  // namespace rz
