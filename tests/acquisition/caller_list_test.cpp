/*
 * Checks that a full caller list is turned into time order, that entries get their text, and that
 * the printed list reaches the printer byte for byte. The ordering tests put each entry's original
 * position into callerNumber, so a moved entry is recognised by its number. The text and print
 * tests share a fixture whose view refers to the fixture's own callers and tables: a test changes
 * those and then asks for the text. Printing goes to a fake printer that collects the bytes.
 */
#include "acquisition/caller_list.h"
#include "acquisition/caller_list_print.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/support/headless_ui.h"

namespace rz {
namespace {

// Years count from 1900: 97 is 1997 and 124 is 2024. The subscriber is fixed at 21; a test that
// needs another sets it in the list afterwards.
CallerEntry caller(int year, int month, int day, int hour, int minute, std::string number = "1") {
    return CallerEntry{21,
                       static_cast<std::uint8_t>(day),
                       static_cast<std::uint8_t>(month),
                       static_cast<std::uint8_t>(year),
                       static_cast<std::uint8_t>(hour),
                       static_cast<std::uint8_t>(minute),
                       std::move(number)};
}

CallerList listOf(const std::vector<CallerEntry>& entries) {
    CallerList list;
    // callerCount is also the next free index. Nothing checks the room here, so at most
    // MAX_CALLERS entries may be passed.
    for (const CallerEntry& e : entries) list.entries[list.callerCount++] = e;
    return list;
}

// ---- The rotation into time order ----

// A full ring whose entries 40..75 are older than 1..39 by the field given: the list the
// PBX hands over after its ring has wrapped.
std::vector<CallerEntry> wrappedRing(int field) {
    std::vector<CallerEntry> entries;
    for (int i = 1; i <= MAX_CALLERS; ++i) {
        const bool newer = i <= 39;
        int t[5] = {97, 5, 10, 12, 0};  // year, month, day, hour, minute
        t[field] -= newer ? 0 : 1;
        // Replaces the minute whatever the field, so for field 4 the minutes alone make the break.
        // For each field the time falls at one place in the list, from entry 39 (minute 59) to
        // entry 40 (minute 0).
        t[4] = newer ? 20 + i : i - 40;  // 21..59, then 0..35
        entries.push_back(caller(t[0], t[1], t[2], t[3], t[4], std::to_string(i)));
    }
    return entries;
}

TEST(OrderCallerList, AWrappedRingBeginsWithItsOldestEntry) {
    for (int field = 0; field < 5; ++field) {
        CallerList list = listOf(wrappedRing(field));
        orderCallerList(list);
        EXPECT_TRUE(list.callerListOrdered);
        for (int i = 1; i <= MAX_CALLERS; ++i) {
            // The original position expected at place i: 1 gives 39 % 75 + 1 = 40, 36 gives 75,
            // and 37 wraps round to 1.
            const int old = (39 + i - 1) % MAX_CALLERS + 1;
            EXPECT_EQ(list.entries[i - 1].callerNumber, std::to_string(old))
                << "field " << field << ", entry " << i;
        }
    }
}

TEST(OrderCallerList, AListInTimeOrderKeepsItsOrderAlsoAcrossMidnightAndMonthEnds) {
    std::vector<CallerEntry> entries;
    for (int i = 0; i < MAX_CALLERS; ++i) {
        // From 31 January, 22:00, every 40 minutes: midnight and 1 February come in between.
        const int minutes = 22 * 60 + 40 * i;
        // For i = 3 minutes is 1440 and day 32, which becomes 1 February, 0:00. Day and hour both
        // fall there, so the month has to be compared before them.
        const int day = 31 + minutes / (24 * 60);
        entries.push_back(caller(97, day > 31 ? 2 : 1, day > 31 ? day - 31 : day, minutes / 60 % 24,
                                 minutes % 60, std::to_string(i + 1)));
    }
    CallerList list = listOf(entries);
    orderCallerList(list);
    EXPECT_TRUE(list.callerListOrdered);
    for (int i = 0; i < MAX_CALLERS; ++i) EXPECT_EQ(list.entries[i], entries[i]) << i;
}

TEST(OrderCallerList, OnlyAFullListThatIsNotOrderedYetIsRotated) {
    std::vector<CallerEntry> ring = wrappedRing(2);
    // One entry short of a full ring: the break in the times is still there but must not cause a
    // rotation.
    std::vector<CallerEntry> shorter(ring.begin(), ring.end() - 1);
    CallerList list = listOf(shorter);
    orderCallerList(list);
    EXPECT_EQ(list.entries[0].callerNumber, "1");
    EXPECT_FALSE(list.callerListOrdered);

    CallerList ordered = listOf(ring);
    // With the flag set the list stays as it is, although its times still hold the break.
    ordered.callerListOrdered = true;
    orderCallerList(ordered);
    EXPECT_EQ(ordered.entries[0].callerNumber, "1");
}

// ---- Lines ----

class CallerLines : public ::testing::Test {
  protected:
    CallerLines() {
        directory.entries.resize(SPEED_DIAL_ENTRIES + 1);
        directory.directoryParts = PART_ONE | PART_TWO;
        // The explicit length keeps the zero byte in the name; without it the string would end
        // before that byte.
        directory.entries[5] = {"0891234", std::string("Meier\0", 6)};
        directory.entries[6] = {"040555", std::string("Autohaus Nord am Hafen GmbH\0", 28)};
        directory.entries[201] = {"0301234xx", std::string("Praxis\0", 7)};
        setSubscriberName(subscribers, 22, "Chef");
    }

    std::string text(const std::string& number) {
        return callerText(view, caller(97, 1, 1, 0, 0, number));
    }

    CallerList callers;
    SubscriberTable subscribers;
    SpeedDialDirectory directory;
    // Declared after the three objects it is built from, because members are initialised in the
    // order of their declaration.
    CallerListView view{callers, subscribers, directory, true};
};

// The column is 20 characters wide and right-aligned. With the assignment off, the number is shown
// even where the directory has a name, and a missing number leaves blanks.
TEST_F(CallerLines, TheCallerColumn) {
    EXPECT_EQ(text("0891234"), "               Meier");
    EXPECT_EQ(text("030123456"), "           Praxis-56");  // the digits under the wildcard
    EXPECT_EQ(text("040555"), "Autohaus Nord am Haf");     // 20 characters of a long name
    EXPECT_EQ(text("07071"), "               07071");
    EXPECT_EQ(text(""), " Rufnummer unbekannt");
    view.numberAssignment = false;
    EXPECT_EQ(text("0891234"), "             0891234");
    EXPECT_EQ(text(""), std::string(20, ' '));
}

TEST_F(CallerLines, AListLine) {
    callers = listOf({caller(97, 12, 31, 9, 0), caller(97, 3, 5, 14, 7, "0891234"),
                      caller(124, 11, 28, 23, 59, "")});
    callers.entries[1].subscriber = 22;
    callers.entries[2].subscriber = 255;
    // The second argument is the entry's number counted from 1, the third the width this number is
    // padded to.
    EXPECT_EQ(callerListLine(view, 2, 2), " 2  Chef    5.03.1997  14:07                   Meier");
    EXPECT_EQ(callerListLine(view, 3, 4), "   3 -----   28.11.2024  23:59     Rufnummer unbekannt");
    EXPECT_EQ(callerListLine(view, 1, 2), " 1    21   31.12.1997   9:00                       1");
}

// ---- Printing ----

struct FakePrinter {
    bool ready = true;
    std::string printed;
    int opened = 0, closed = 0;
    // The callbacks hold this, so the printer must outlive the sink. Setting ready to false plays
    // a printer that cannot be opened.
    PrinterSink sink() {
        return PrinterSink{[this](Ui&) {
                               ++opened;
                               return ready;
                           },
                           [this](std::string_view text) { printed += text; },
                           [this](Ui&) {
                               ++closed;
                               return true;
                           }};
    }
};

TEST_F(CallerLines, ThePrintWithAPageBreak) {
    std::vector<CallerEntry> entries;
    for (int i = 1; i <= 5; ++i) entries.push_back(caller(97, 1, i, 8, i, "0891234"));
    callers = listOf(entries);
    HeadlessUi h;
    FakePrinter printer;

    // A page length of 10 puts 9 lines on the first page: six of title and headings, then entries
    // 1 to 3. The second page repeats the column heading but not the title.
    printCallerList(h.ui, view, printer.sink(), 10, true);

    const std::string heading = "      Nr   Tln     Datum    Uhrzeit          Anrufer\r\n";
    const std::string rule = "      " + std::string(52, '\xC4') + "\r\n";
    const auto line = [](int day) {
        return "       " + std::to_string(day) + "    21    " + std::to_string(day) +
               ".01.1997   8:0" + std::to_string(day) + "                   Meier\r\n";
    };
    EXPECT_EQ(printer.printed,
              "\r\n"
              "             A n r u f e r l i s t e   v o m  :  01.01.2000\r\n"
              "    " +
                  std::string(68, '-') +
                  "\r\n"
                  "\r\n" +
                  heading + rule + line(1) + line(2) + line(3) + "\x0C\r\n" + heading + rule +
                  line(4) + line(5) + "\x0C");
    EXPECT_EQ(printer.closed, 1);
    EXPECT_EQ(h.backend.beeps(), (std::vector<RecordedBeep>{{1750, 100}}));
}

TEST_F(CallerLines, NothingIsPrintedWithoutCallersOrPrinter) {
    HeadlessUi h;
    FakePrinter printer;
    printCallerList(h.ui, view, printer.sink(), 60, true);
    EXPECT_EQ(printer.opened, 0);

    callers = listOf({caller(97, 1, 1, 0, 0)});
    printer.ready = false;
    // A printer that fails to open is neither written to nor closed.
    printCallerList(h.ui, view, printer.sink(), 60, false);
    EXPECT_EQ(printer.opened, 1);
    EXPECT_EQ(printer.printed, "");
    EXPECT_EQ(printer.closed, 0);
    EXPECT_TRUE(h.backend.beeps().empty());
}

TEST_F(CallerLines, ControlBytesOfANameArePrintedAsQuestionMarks) {
    // The literal is split because E is a hex digit and would be read as part of the escape code
    // before it.
    directory.entries[5] = {"0891234", std::string("Me\x1B" "E\x07r\0", 7)};
    callers = listOf({caller(97, 1, 1, 8, 1, "0891234")});
    HeadlessUi h;
    FakePrinter printer;
    printCallerList(h.ui, view, printer.sink(), 60, false);
    EXPECT_NE(printer.printed.find("Me?E?r\r\n"), std::string::npos) << printer.printed;
    EXPECT_EQ(printer.printed.find('\x1B'), std::string::npos);
}

}  // namespace
}  // namespace rz
