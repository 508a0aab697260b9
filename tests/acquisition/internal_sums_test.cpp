/*
 * Checks how the sums a PBX reports for a subscriber are compared with the program's own figures,
 * and how a shortfall is booked. The first tests take the steps singly: reading the sum line,
 * adding up the visible entries, comparing, and building the compensation record. The window tests
 * run the whole path on a headless screen. Their keys, idle times and screen checks are queued
 * before the call, because the window returns only after it has been answered or its time is up. A
 * booking is judged by what the receive log in a temporary folder then holds.
 */
#include "acquisition/internal_sums.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "acquisition/internal_sums_window.h"
#include "charges/charge_file.h"
#include "charges/filter_bounds.h"
#include "charges/view.h"
#include "platform/cp437.h"
#include "tests/acquisition/pbx_lines.h"
#include "tests/charges/charge_fixture.h"
#include "tests/support/headless_ui.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

using namespace pbx_lines;

const DateTime BOOKING_TIME{2024, 3, 9, 16, 42, 0};

ChargeEntry call(std::uint8_t subscriber, std::uint16_t units, std::uint32_t amount,
                 CallType type = CallType::Outgoing) {
    ChargeEntry e;
    e.callType = type;
    e.subscriber = subscriber;
    e.day = 2;
    e.month = 3;
    e.year = 124;
    e.hour = 11;
    e.minute = 20;
    e.number = "0301234";
    e.units = units;
    e.amountHundredths = amount;
    return e;
}

// An empty optional stands for a field that could not be read; each field is judged by itself, so
// one bad field leaves the others usable.
struct SumCase {
    std::string line;
    std::optional<std::uint8_t> subscriber;
    std::optional<std::int32_t> units;
    std::optional<std::int32_t> amount;
};

TEST(InternalSums, SumLineFields) {
    // The columns count: a single digit has to stand in the second of the two subscriber places,
    // so a blank and then 7 is read as 7, while 7 and then a blank is unreadable.
    const SumCase cases[] = {
        {SUBSCRIBER_SUM, 21, 1234, 14808},
        {"Tln  7 Einh:       0 Betrag:     0,00 DM", 7, 0, 0},
        {"Tln    Einh:      12 Betrag:     1,45 DM", 0, 12, 145},  // two blanks: subscriber 0
        {"Tln xx Einh:      12 Betrag:     1,45 DM", std::nullopt, 12, 145},
        {"Tln 7  Einh:      12 Betrag:     1,45 DM", std::nullopt, 12, 145},
        {"Tln 21 Einh:     ??? Betrag:     1,45 DM", 21, std::nullopt, 145},
        {"Tln 21 Einh:      12 Betrag:     1.45 DM", 21, 12, std::nullopt},  // no comma
        {"Tln 21", 21, std::nullopt, std::nullopt},
    };
    for (const SumCase& c : cases) {
        const SubscriberSumLine sum = readSubscriberSumLine(c.line);
        EXPECT_EQ(sum.subscriber, c.subscriber) << c.line;
        EXPECT_EQ(sum.units, c.units) << c.line;
        EXPECT_EQ(sum.amountHundredths, c.amount) << c.line;
    }
}

TEST(InternalSums, OwnSumsCountVisibleEntriesOfEveryType) {
    EntryStore store;
    for (const ChargeEntry& e :
         {call(21, 10, 121), call(21, 5, 60, CallType::Compensation), call(22, 7, 85),
          call(21, 3, 36, CallType::Memory), call(21, 0, 0, CallType::Incoming)}) {
        store.entries.push_back({e});
    }
    FilterSettings filters;
    computeFilterBounds(filters);
    // ownSums goes by the view, so the view has to be filled after the entries and the filter are
    // in place. For subscriber 21 it then finds 10 + 5 + 3 + 0 units and 121 + 60 + 36 + 0
    // hundredths.
    fillView(store, filters, {}, {});
    EXPECT_EQ(ownSums(store, 21).units, 18);
    EXPECT_EQ(ownSums(store, 21).amountHundredths, 217);
    EXPECT_EQ(ownSums(store, 5).units, 0);

    // Only what the display filter lets through counts.
    filters.subscriberFilter = 22;
    fillView(store, filters, {}, {});
    EXPECT_EQ(ownSums(store, 21).units, 0);
    EXPECT_EQ(ownSums(store, 21).amountHundredths, 0);
    EXPECT_EQ(ownSums(store, 22).units, 7);
}

TEST(InternalSums, ANegativeCompensationLowersTheOwnAmount) {
    // After booking fewer units but less money, the own figures equal the PBX's, so a second
    // sum line finds nothing to compensate.
    EntryStore store;
    store.entries.push_back({call(21, 10, 900)});
    // One unit more and 400 hundredths less: 10 + 1 = 11 and 900 - 400 = 500. This works only if
    // the stored amount is read back with its sign.
    store.entries.push_back({buildCompensationEntry(21, 1, -400, DateTime{})});
    FilterSettings filters;
    computeFilterBounds(filters);
    fillView(store, filters, {}, {});
    EXPECT_EQ(ownSums(store, 21).units, 11);
    EXPECT_EQ(ownSums(store, 21).amountHundredths, 500);
    EXPECT_FALSE(compensationNeeded(ownSums(store, 21), 11, 500));
}

TEST(InternalSums, CompensationNeededWhenEitherFigureIsSmaller) {
    EXPECT_TRUE(compensationNeeded({10, 500}, 11, 500));
    EXPECT_TRUE(compensationNeeded({10, 500}, 10, 501));
    EXPECT_TRUE(compensationNeeded({10, 900}, 11, 500));  // units smaller, amount larger
    EXPECT_FALSE(compensationNeeded({10, 500}, 10, 500));
    EXPECT_FALSE(compensationNeeded({10, 500}, 9, 400));
    EXPECT_TRUE(compensationNeeded({10, 500}, 65536 + 11, 0));  // units compare in 16 bits
}

TEST(InternalSums, CompensationEntryBytes) {
    const ChargeRecordBytes bytes =
        encodeChargeEntry(buildCompensationEntry(7, 12, -50, BOOKING_TIME));
    // Starts with all bytes zero, so each byte not set below must be zero in the record too.
    ChargeRecordBytes expected{};
    expected[0] = 'A';
    expected[1] = 'A';
    expected[2] = 7;
    expected[6] = 42;    // minute
    expected[8] = 16;    // hour
    expected[10] = 9;    // day
    expected[12] = 3;    // month
    expected[14] = 124;  // 2024 - 1900
    for (int i = 22; i < 37; ++i) expected[i] = ' ';
    expected[38] = 12;
    // The low byte comes first: -50 is FFFFCEh in 24 bits.
    expected[42] = 0xCE;  // -50 in 24 bits
    expected[43] = 0xFF;
    expected[44] = 0xFF;
    EXPECT_EQ(bytes, expected);
}

// The text area of the sum window (columns 6..73, rows 7..15), blanks at the ends removed.
std::string area(const Ui& ui, int bottom = 15) {
    std::string text;
    for (int row = 7; row <= bottom; ++row) {
        std::string line = screenRow(ui, row, 6, 73);
        // For a line of nothing but blanks find_last_not_of returns npos, and npos + 1 is 0, so
        // the whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    return text;
}

std::string blanks(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}

class SubscriberSumWindow : public ::testing::Test {
  protected:
    // Gives subscriber 21 own sums of 1200 units and 12000 hundredths (120,00 DM); the call of 22
    // must not count. SUBSCRIBER_SUM reports 1234 units and 148,08 DM, so 34 units and 2808
    // hundredths are missing.
    SubscriberSumWindow() {
        h.backend.setStartTime(BOOKING_TIME);
        computeFilterBounds(filters);
        subscribers.codes[21].name = "Chef";
        add(call(21, 1000, 10000));
        add(call(22, 50, 605));
        add(call(21, 200, 2000, CallType::Compensation));
    }

    // Fills the view again after each entry, as an entry outside the view would not count in the
    // own sums.
    void add(const ChargeEntry& e) {
        store.entries.push_back({e});
        fillView(store, filters, {}, {});
    }

    void show(std::string_view line) {
        InternalSumsContext context{store, subscribers, "DM", intake, takeWaitingData};
        showSubscriberSum(h.ui, context, line);
    }

    // No file means that nothing was booked and gives an empty list; a file that exists must be
    // readable.
    std::vector<ChargeEntry> logged() {
        std::vector<ChargeEntry> entries;
        if (fileExists("RIREZOR.LOG")) {
            EXPECT_EQ(readChargeFile("RIREZOR.LOG", entries), IO_OK);
        }
        return entries;
    }

    // The folder has to exist before inside makes it the current one, and as members are destroyed
    // in reverse order, inside ends before the folder does.
    TempFolder folder;
    CurrentFolder inside{folder.root()};
    HeadlessUi h;
    EntryStore store;
    FilterSettings filters;
    SubscriberTable subscribers;
    LogIntakeState intake;
    std::function<void()> takeWaitingData;
};

TEST_F(SubscriberSumWindow, CallsStillWaitingAreTakenInBeforeTheComparison) {
    // The PBX counts 34 units and 28,08 DM more than the store holds: exactly the call that
    // came in the same burst and still waits for the intake.
    int taken = 0;
    takeWaitingData = [&] {
        ++taken;
        // 1200 + 34 units and 12000 + 2808 hundredths equal the PBX's figures, so no question
        // comes up and the one key closes the notice.
        add(call(21, 34, 2808));
    };
    std::string shown;
    h.backend.inspect([&] { shown = area(h.ui); });
    h.backend.type(" ");
    show(SUBSCRIBER_SUM);
    EXPECT_EQ(taken, 1);
    EXPECT_NE(shown.find("PC: Tln Chef Einh.   1234 Betrag    148.08 DM"), std::string::npos)
        << shown;
    EXPECT_NE(shown.find("Ausgleich nicht möglich oder nicht notwendig"), std::string::npos);
    EXPECT_TRUE(logged().empty());
}

TEST_F(SubscriberSumWindow, CompensationIsBookedIntoTheReceiveLogAtTheMomentOfBooking) {
    std::string title, question, confirmation;
    h.backend.inspect([&] {
        title = screenRow(h.ui, 6);
        question = area(h.ui);
    });
    // Moves the clock from 16:42 to 16:43 while the question is open; the record must carry the
    // later time.
    h.backend.idle(60000);  // the user thinks for a minute
    h.backend.type("x");    // no answer
    h.backend.type("j");
    h.backend.inspect([&] { confirmation = area(h.ui); });
    h.backend.type(" ");
    // Any value but 0 will do, so that the 0 expected below must come from the booking.
    intake.nextPollTime = 12345;
    const std::string before = screenText(h.ui);
    show(SUBSCRIBER_SUM);

    EXPECT_EQ(title, "   ╔══════════╡ Interne Gebührensumme für einzelnen Teilnehmer ╞══════════╗");
    EXPECT_EQ(question,
              "\n"
              "          Anlage: Tln 21 Einh:    1234 Betrag:   148,08 DM\n"
              "\n"
              "\n"
              "              PC: Tln Chef Einh.   1200 Betrag    120.00 DM\n"
              "\n"
              "\n" +
                  blanks(8) +
                  "Wollen Sie eine Ausgleichsbuchung einfügen [J/N] ?\n"
                  "\n");
    EXPECT_EQ(confirmation, "\n" + blanks(17) + "Ausgleichsbuchung wird eingefügt.\n" + blanks(8) +
                                "Wollen Sie nach den Ausgleichsbuchungen das aktuelle\n" +
                                blanks(5) +
                                "Gebührenfile schließen und eine neue Abrechnung beginnen,\n" +
                                blanks(10) + "dann löschen Sie die Teilnehmersumme jetzt mit:\n" +
                                "\n" + blanks(31) + "#8021\n" + "\n\n");
    DateTime booked = BOOKING_TIME;
    booked.minute = 43;
    EXPECT_EQ(logged(), std::vector<ChargeEntry>{buildCompensationEntry(21, 34, 2808, booked)});
    EXPECT_EQ(intake.nextPollTime, 0u);
    EXPECT_EQ(screenText(h.ui), before);  // the window is gone
}

TEST_F(SubscriberSumWindow, FilteredOutSubscriberIsCompensatedInFull) {
    filters.subscriberFilter = 12;
    // The constructor has already filled the view, so bounds and view are made anew for this
    // filter. Subscriber 21 then has no visible entry and own sums of 0, and all 12 units and 145
    // hundredths are booked although the store holds 1200 units.
    computeFilterBounds(filters);
    fillView(store, filters, {}, {});
    std::string confirmation;
    h.backend.type("J");
    h.backend.inspect([&] { confirmation = area(h.ui); });
    h.backend.type(" ");
    show("Tln 21 Einh:      12 Betrag:     1,45 DM");
    EXPECT_NE(confirmation.find("\n" + blanks(31) + "#8021\n"), std::string::npos);
    EXPECT_EQ(logged(),
              std::vector<ChargeEntry>{buildCompensationEntry(21, 12, 145, BOOKING_TIME)});
}

TEST_F(SubscriberSumWindow, SingleDigitSubscriberGetsItsCodeWithABlank) {
    std::string confirmation;
    h.backend.type("y");
    h.backend.inspect([&] { confirmation = area(h.ui); });
    h.backend.type(" ");
    show("Tln  7 Einh:      12 Betrag:     1,45 DM");
    // The code is #80 and the subscriber in two places: 7 gets a blank before it, where 21 gives
    // #8021.
    EXPECT_NE(confirmation.find("\n" + blanks(31) + "#80 7\n"), std::string::npos);
    // at() throws on an empty list, so a missing booking fails the test instead of reading past
    // the end.
    EXPECT_EQ(logged().at(0).subscriber, 7);
}

TEST_F(SubscriberSumWindow, FewerUnitsButMoreMoneyBooksANegativeAmount) {
    h.backend.type("j");
    h.backend.type(" ");
    show("Tln 21 Einh:    1250 Betrag:    50,00 DM");
    const std::vector<ChargeEntry> entries = logged();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].units, 50);
    // The difference is -7000; in 24 bits that is 16777216 - 7000 = 16770216, the value the
    // unsigned field holds once the record is read back.
    EXPECT_EQ(entries[0].amountHundredths, static_cast<std::uint32_t>(5000 - 12000) & 0xFFFFFF);
}

TEST_F(SubscriberSumWindow, NothingToCompensateClosesAfterFifteenSeconds) {
    std::string shown;
    h.backend.inspect([&] { shown = area(h.ui); });
    h.backend.idle(15000);
    // Units and amount both equal the own figures. No key is queued, so the window has to close by
    // time alone.
    show("Tln 21 Einh:    1200 Betrag:   120,00 DM");
    EXPECT_EQ(shown,
              "\n"
              "          Anlage: Tln 21 Einh:    1200 Betrag:   120,00 DM\n"
              "\n"
              "\n"
              "              PC: Tln Chef Einh.   1200 Betrag    120.00 DM\n"
              "\n"
              "\n" +
                  blanks(12) +
                  "Ausgleich nicht möglich oder nicht notwendig\n"
                  "\n");
    EXPECT_GE(h.backend.elapsedMs(), 15000);
    EXPECT_TRUE(logged().empty());
}

TEST_F(SubscriberSumWindow, AnswerNoBooksNothing) {
    h.backend.type("n");
    show(SUBSCRIBER_SUM);
    EXPECT_TRUE(logged().empty());
    // The n was read, and the window ended without asking for a further key.
    EXPECT_EQ(h.backend.pendingEvents(), 0);
}

TEST_F(SubscriberSumWindow, UnreadableSubscriberComparesSubscriberZeroWithNothing) {
    std::vector<std::string> shown;
    answerMessages(h.backend, h.ui, 1, shown);
    std::string pcLine;
    h.backend.inspect([&] { pcLine = screenRow(h.ui, 11, 6, 73); });
    // Subscriber 0 has no entries, so 12 units against 0 bring up the question, which needs an
    // answer.
    h.backend.type("n");
    show("Tln xx Einh:      12 Betrag:     1,45 DM");
    EXPECT_EQ(shown, std::vector<std::string>{"[13]"});
    // The row is compared untrimmed: 58 characters and ten blanks fill the 68 columns from 6 to
    // 73.
    EXPECT_EQ(pcLine, "              PC: Tln   0 Einh.      0 Betrag      0.00 DM" + blanks(10));
}

TEST_F(SubscriberSumWindow, UnreadableFiguresAskNothing) {
    std::vector<std::string> shown;
    answerMessages(h.backend, h.ui, 1, shown);
    // Unreadable units end the matter after one message, although the amount could be read; no key
    // is queued for a question.
    show("Tln 21 Einh:     ??? Betrag:     1,45 DM");
    EXPECT_EQ(shown, std::vector<std::string>{"[14]"});
    EXPECT_EQ(h.backend.pendingEvents(), 0);
    EXPECT_TRUE(logged().empty());
}

TEST_F(SubscriberSumWindow, UnwritableReceiveLogShowsNoConfirmationAndKeepsTheEntry) {
    // An existing read-only file makes the write fail after the question has been answered with
    // yes.
    folder.write("RIREZOR.LOG", "");
    ASSERT_EQ(setReadOnly(folder.path("RIREZOR.LOG"), true), IO_OK);
    bool dosError = false, confirmed = false;
    h.backend.type("j");
    h.backend.inspect([&] { dosError = findOnScreen(h.ui, "DOS - Fehler").found(); });
    h.backend.type(" ");
    h.backend.inspect([&] { confirmed = findOnScreen(h.ui, "Ausgleichsbuchung wird").found(); });
    show(SUBSCRIBER_SUM);
    EXPECT_TRUE(dosError);
    EXPECT_FALSE(confirmed);
    // The entry that could not be written waits in pendingEntries. The size is asserted first,
    // because the next line would otherwise index an empty list.
    ASSERT_EQ(intake.pendingEntries.size(), 1u);
    EXPECT_EQ(intake.pendingEntries[0], buildCompensationEntry(21, 34, 2808, BOOKING_TIME));
}

TEST(PbxSumWindow, ShowsTheLineCentredForFifteenSeconds) {
    HeadlessUi h;
    std::string title, shown;
    h.backend.inspect([&] {
        title = screenRow(h.ui, 6);
        // This window is lower than the one for a subscriber, so the text is taken from rows 7 to
        // 10.
        shown = area(h.ui, 10);
    });
    h.backend.idle(15000);
    const std::string before = screenText(h.ui);
    showPbxSum(h.ui, PBX_SUM);
    EXPECT_EQ(title, "   ╔═════════════════╡ Interne Gebührensumme der Anlage ╞═════════════════╗");
    // The line has 47 characters in an area of 68 columns, so (68 - 47) / 2 = 10 blanks stand
    // before it.
    EXPECT_EQ(shown, "\n" + blanks(10) + "Anlagen Summe Einh:   12345 Betrag:  1493,75 DM\n\n\n");
    EXPECT_GE(h.backend.elapsedMs(), 15000);
    EXPECT_EQ(screenText(h.ui), before);
}

}  // namespace
}  // namespace rz
