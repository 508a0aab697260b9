/*
 * Runs printBill on small .FRM templates and compares the resulting print file byte for byte. The
 * fixture sends the printer output to RIREZOR.PRN in a temporary folder, and the helpers build the
 * expected text from the same list lines that the bill receives. Keys and screen checks are queued
 * before printing and are used up in order while the bill shows its windows. Where a test ends by
 * finding no pending events, every expected window has appeared. The later tests make the
 * template, the printer or the disk fail.
 */
#include "reports/bill_print.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/cp437.h"
#include "tests/support/headless_ui.h"
#include "tests/support/temp_folder.h"
#include "ui/key_codes.h"

namespace rz {
namespace {

// Stands in the output in place of a whole template line that could not be interpreted; the lines
// after it are still copied.
const std::string ERROR_LINE = "< Formularfehler in dieser Zeile >";

// The list line of visible index v: 74 characters whose last three the bill leaves out.
std::string listLine(int v) {
    // Padding to 71 puts "CUT" exactly in the part to be dropped, so a cut at the wrong column
    // shows up in the output as one of its letters or a missing dot.
    std::string line = " G |    21 | entry " + std::to_string(v);
    line.resize(71, '.');
    return line + "CUT";
}

std::string printed(int v) {
    return listLine(v).substr(0, 71);
}

// The note and the blanks are both 38 characters wide, the umlaut being one byte in code page 437,
// so the sum stands in the same column with and without the note.
std::string sumLine(const std::string& total, bool note) {
    return (note ? cp437("(Weitere Einträge s. Beiblatt)        ") : std::string(38, ' ')) +
           cp437("Gebührensumme =      ") + total + " DM";
}

// Builds a single page with one form feed at its end. That is enough here: the longest sheet has
// the 15 entries 11 to 25, well within the 60 lines per page of the fixture.
std::string sheet(int first, int last,
                  const std::function<std::string(int)>& printedLine = printed) {
    // The rule is as wide as a printed list line, 71 characters, and shares its indent of four.
    const std::string rule = "    " + std::string(71, '\xC4') + "\r\n";
    std::string text =
        "\r\n\r\n                 Beiblatt zur Telefonabrechnung\r\n"
        "                --------------------------------\r\n\r\n"
        "    Typ   Tln    Datum/Uhrzeit        Rufnummer/Name       Einh.   Betrag\r\n" +
        rule;
    for (int v = first; v <= last; ++v) text += "    " + printedLine(v) + "\r\n";
    return text + rule + "\f";
}

struct BillTest : ::testing::Test {
    BillTest() {
        // With port 3 the device name is a file, which the tests can read back.
        config.record.printerPort = 3;
        config.record.printerPageLines = 60;
        config.record.currencySymbol = "DM";
        config.printerDevice = "RIREZOR.PRN";
        // A fixed clock, so that $Datum gives 05.03.2024 on every run.
        h.backend.setStartTime({2024, 3, 5, 10, 30, 0});
    }
    // The sum is set independently of the entries, so the same 12.34 is expected for 0 and for 25
    // of them.
    void setEntries(int count, double sum) {
        store.visible.resize(count);  // the lines come from listLine
        store.filteredSum = sum;
    }
    void print() { printBill(h.ui, output, config, store, filters, subscribers, listLine); }
    std::string prn() const { return folder.read("RIREZOR.PRN"); }

    TempFolder folder;
    // Makes the temporary folder current, so that templates and the print file are found by their
    // bare names. It needs the folder above it to exist first.
    CurrentFolder here{folder.root()};
    HeadlessUi h;
    PrinterOutput output;
    ConfigState config;
    EntryStore store;
    FilterSettings filters;
    SubscriberTable subscribers;
};

// Ten entry lines are the capacity of this bill, which sets the limit between bill and
// supplementary sheet for the cases below.
std::string entryTemplate() {
    std::string text = "Rechnung\r\n";
    for (int i = 0; i < 10; ++i) text += "$*\r\n";
    return text + "$Summe\r\n";
}

TEST_F(BillTest, EntriesOnTheBillAndTheRestOnTheSupplementarySheet) {
    folder.write("RECHNUNG.FRM", entryTemplate());
    struct Case {
        int entries;
        std::string expected;
    };
    std::string ten, three;
    for (int v = 1; v <= 10; ++v) ten += printed(v) + "\r\n";
    for (int v = 1; v <= 3; ++v) three += printed(v) + "\r\n";
    // Entry lines of the template with no entry left print as a single blank: 3 entries and 7
    // blanks fill the ten lines.
    for (int v = 4; v <= 10; ++v) three += " \r\n";
    // Ten entries just fit. The eleventh brings both the note in the sum line and a sheet that
    // starts at 11.
    const Case cases[] = {
        {10, "Rechnung\r\n" + ten + sumLine("   12.34", false) + "\r\n\f"},
        {11, "Rechnung\r\n" + ten + sumLine("   12.34", true) + "\r\n\f" + sheet(11, 11)},
        {3, "Rechnung\r\n" + three + sumLine("   12.34", false) + "\r\n\f"},
        {0, "Rechnung\r\n" + std::string() +
                [] {
                    std::string blanks;
                    for (int i = 0; i < 10; ++i) blanks += " \r\n";
                    return blanks;
                }() +
                sumLine("   12.34", false) + "\r\n\f"},
        {25, "Rechnung\r\n" + ten + sumLine("   12.34", true) + "\r\n\f" + sheet(11, 25)},
    };
    // The cases share one folder and one output object, so each print must replace the previous
    // file and not append to it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        setEntries(c.entries, 12.34);
        print();
        EXPECT_EQ(prn(), c.expected);
    }
    EXPECT_EQ(h.backend.beeps().back(), (RecordedBeep{1750, 100}));
}

TEST_F(BillTest, PromptsTheExtraAmountAndVariablesOnTheWay) {
    folder.write("KUNDE.FRM", cp437("An: [Name]!\r\n"
                                    "Datum: $Datum Zeitraum $Start - $Ende Tln $Tln\r\n"
                                    "Grundgebühr $Betrag\r\n"
                                    "$Summe\r\n"
                                    "Am $Datum.\r\n"
                                    "$Summe\r\n"));
    setEntries(0, 10.0);
    h.backend.inspect([&] { EXPECT_TRUE(findOnScreen(h.ui, "Name").found()); });
    h.backend.type("Meier\r");
    h.backend.inspect([&] {
        EXPECT_TRUE(findOnScreen(h.ui, "Eingabe eines Zusatzbetrages XX.YY").found());
        EXPECT_TRUE(findOnScreen(h.ui, "DM.Pf").found());
    });
    // Not a number: the bill reports it and asks again, so the valid amount follows after the key
    // that closes the message.
    h.backend.type("zwei\r");
    h.backend.inspect([&] { EXPECT_TRUE(findOnScreen(h.ui, "[1] Falsche Eingabe.").found()); });
    h.backend.type(" ");
    h.backend.type("2.5\r");
    h.backend.inspect([&] {
        EXPECT_TRUE(findOnScreen(h.ui, "[25] Formular-Variable nicht interpretiert").found());
    });
    h.backend.type(" ");
    print();
    // The extra amount counts from its own line on: 10.00 + 2.50 gives 12.50 in both sum lines.
    // The same $Datum that works before a blank is not recognised with a full stop attached, which
    // costs the whole line. With no filter set, period and subscriber print as words.
    EXPECT_EQ(prn(), cp437("An: Meier !\r\n"
                           "Datum: 05.03.2024 Zeitraum Anfang - Ende Tln alle\r\n"
                           "Grundgebühr  2.50 DM\r\n") +
                         sumLine("   12.50", false) + "\r\n" + ERROR_LINE + "\r\n" +
                         sumLine("   12.50", false) + "\r\n\f");
    EXPECT_EQ(h.backend.pendingEvents(), 0);
}

TEST_F(BillTest, TheTemplatesPrinterCodesStayAndControlBytesOfNamesBecomeStandIns) {
    // The template sets bold (ESC E) and resets it (ESC F) around its heading: its own codes.
    folder.write("A.FRM", "\033ERechnung\033F\r\nTln $Tln\r\n$*\r\n$Summe\r\n");
    // Octal, because a hexadecimal escape would read on into the letters e and f.
    setSubscriberName(subscribers, 21, "C\007ef");
    filters.subscriberFilter = 21;
    // A form feed in the currency symbol would otherwise end the page in the middle of the sum
    // line.
    config.record.currencySymbol = "\014D";
    setEntries(3, 12.34);
    // A directory name with a bell, a line feed and ESC E in the list line.
    const auto lineWithName = [](int v) {
        std::string line = listLine(v);
        // Four bytes replace four, so the line keeps its length and the cut after 71 stays in
        // place. For entries 1 to 3 the number ends at column 19 counted from 0, so only padding
        // is overwritten.
        return line.replace(20, 4, "\a\n\033E");
    };
    const auto printedWithStandIns = [](int v) {
        std::string line = printed(v);
        // Three control bytes become three question marks; the E after the escape byte is
        // printable and stays.
        return line.replace(20, 4, "???E");
    };
    printBill(h.ui, output, config, store, filters, subscribers, lineWithName);
    EXPECT_EQ(prn(), "\033ERechnung\033F\r\nTln C?ef\r\n" + printedWithStandIns(1) + "\r\n" +
                         cp437("(Weitere Einträge s. Beiblatt)        ") +
                         cp437("Gebührensumme =      ") + "   12.34 ?D\r\n\f" +
                         sheet(2, 3, printedWithStandIns));
    EXPECT_EQ(h.backend.pendingEvents(), 0);
}

TEST_F(BillTest, FieldWithoutItsEnd) {
    folder.write("A.FRM", "Kopf\r\nAdresse: [Name\r\nFuss");
    setEntries(0, 0);
    h.backend.inspect(
        [&] { EXPECT_TRUE(findOnScreen(h.ui, "[22] ] - im Formular nicht gefunden").found()); });
    // Time passes here instead of a key, so the message has to close by itself for the printing to
    // go on.
    h.backend.idle(15000);
    print();
    // The search for the bracket ends with its line, so "Fuss" still prints, and it gets the line
    // end that the template lacks.
    EXPECT_EQ(prn(), "Kopf\r\n" + ERROR_LINE + "\r\nFuss\r\n\f");
}

TEST_F(BillTest, NoTemplateOrCancelledChoicePrintsNothing) {
    setEntries(3, 1);
    h.backend.inspect([&] {
        EXPECT_TRUE(findOnScreen(h.ui, "[20] Kein Formular gefunden oder abgebrochen").found());
    });
    h.backend.type(" ");
    print();
    EXPECT_FALSE(folder.exists("RIREZOR.PRN"));

    // Two templates are needed to bring up the chooser; the tests with a single one queue no key
    // for it.
    folder.write("A.FRM", "a\r\n");
    folder.write("B.FRM", "b\r\n");
    h.backend.inspect([&] { EXPECT_TRUE(findOnScreen(h.ui, " A       .FRM").found()); });
    h.backend.type("\x1b");
    h.backend.inspect([&] {
        EXPECT_TRUE(findOnScreen(h.ui, "[20] Kein Formular gefunden oder abgebrochen").found());
    });
    h.backend.type(" ");
    print();
    EXPECT_FALSE(folder.exists("RIREZOR.PRN"));
    EXPECT_EQ(h.backend.pendingEvents(), 0);
}

TEST_F(BillTest, TemplateThatCannotBeOpened) {
    folder.write("A.FRM", "a\r\n");
    folder.write("B.FRM", "b\r\n");
    setEntries(1, 1);
    // The chosen file disappears while the chooser is open.
    h.backend.inspect([&] { ASSERT_EQ(::unlink(folder.path("A.FRM").c_str()), 0); });
    h.backend.type("\r");
    h.backend.inspect([&] {
        EXPECT_TRUE(findOnScreen(h.ui, "DOS - Fehler").found());
        EXPECT_TRUE(findOnScreen(h.ui, "A.FRM").found());
    });
    h.backend.type(" ");
    h.backend.inspect(
        [&] { EXPECT_TRUE(findOnScreen(h.ui, "[21] Fehler beim Formular öffnen").found()); });
    h.backend.type(" ");
    print();
    EXPECT_FALSE(folder.exists("RIREZOR.PRN"));
    EXPECT_EQ(h.backend.pendingEvents(), 0);
}

TEST_F(BillTest, PrinterNotReady) {
    folder.write("A.FRM", "[Name]\r\n");
    config.record.printerPort = 1;
    config.printerDevice = "LPT";
    // The missing directory makes opening the printer fail before any line of the template is
    // handled.
    output.targets.lpt1 = folder.path("no-such-dir/lp0");
    setEntries(1, 1);
    h.backend.inspect([&] {
        EXPECT_TRUE(findOnScreen(h.ui, "DOS - Fehler").found());
        EXPECT_TRUE(findOnScreen(h.ui, "Printer").found());
    });
    h.backend.type(" ");
    print();  // no question for the prompt field: nothing is printed
    EXPECT_EQ(config.printerDevice, "LPT");
    EXPECT_EQ(h.backend.pendingEvents(), 0);
}

TEST_F(BillTest, ReadErrorOfTheTemplateStopsTheCopying) {
    folder.write("A.FRM", "Kopf\r\n$Betrag\r\n");
    // Only reads are counted, so operation 1 is the first read of the template and no write to the
    // print file can use up the fault.
    FileFaults faults{.at = 1, .code = IO_DISK_READ_ERROR, .operations = FILE_READ};
    installFileFaults(&faults);
    setEntries(2, 1);
    h.backend.inspect([&] {
        EXPECT_TRUE(findOnScreen(h.ui, "DOS - Fehler").found());
        EXPECT_TRUE(findOnScreen(h.ui, "Lesefehler auf der Diskette!").found());
    });
    h.backend.type(" ");
    print();
    installFileFaults(nullptr);
    // The job ends as every bill does: a form feed and the entries left over.
    EXPECT_EQ(prn(), "\f" + sheet(1, 2));
    EXPECT_EQ(h.backend.pendingEvents(), 0);
}

TEST_F(BillTest, WriteErrorStopsTheCopying) {
    folder.write("A.FRM", "Kopf\r\n[Name]\r\n$Betrag\r\n");
    config.record.printerPort = 1;
    config.printerDevice = "LPT";
    // Opening this device works and only writing fails, so the error comes during the copying and
    // not before it, as with the printer that is not ready.
    output.targets.lpt1 = "/dev/full";  // every write fails: the disk is full
    setEntries(1, 1);
    // No question for the field or the amount: the copying ended with the first line.
    h.backend.inspect([&] {
        EXPECT_TRUE(findOnScreen(h.ui, "DOS - Fehler").found());
        EXPECT_TRUE(findOnScreen(h.ui, "Schreibfehler auf der Diskette!").found());
    });
    // One key for one window: a second error message would find no key queued for it.
    h.backend.type(" ");
    print();
    EXPECT_EQ(h.backend.pendingEvents(), 0);
    // The port must be closed after the error as well, or the next job would start on a device
    // left open.
    EXPECT_FALSE(output.port.isOpen());
}

}  // namespace
}  // namespace rz
