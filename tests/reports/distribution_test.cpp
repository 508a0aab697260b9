/*
 * Checks how call charges are summed per tariff band and per subscriber, and how the windows
 * showing those sums and a help text look. Small builders make call records and a store whose
 * visible list selects what counts. The tariff sums are tested directly and through their window,
 * the subscriber sums through theirs. The window calls wait for a key or click, so a test first
 * queues a callback that reads the screen, then the input, and only then opens the window; the
 * rows are compared after it has closed.
 */
#include "reports/distribution.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/support/headless_ui.h"

namespace rz {
namespace {

// Builds a record with a fixed date, so that tests vary just the type, subscriber, time and
// amount. The casts keep values up to 255, which leaves room for deliberately invalid hours such
// as 99.
StoredEntry entry(CallType type, int subscriber, int hour, int minute, uint32_t hundredths) {
    StoredEntry e;
    e.record.callType = type;
    e.record.subscriber = static_cast<uint8_t>(subscriber);
    e.record.hour = static_cast<uint8_t>(hour);
    e.record.minute = static_cast<uint8_t>(minute);
    e.record.day = 5;
    e.record.month = 3;
    e.record.year = 98;
    e.record.amountHundredths = hundredths;
    return e;
}

// A store whose visible list holds the entries at the given indexes (all when none are given),
// as the display filters would leave it.
EntryStore storeOf(std::vector<StoredEntry> entries, std::vector<uint16_t> visible = {}) {
    EntryStore store;
    store.entries = std::move(entries);
    // An empty list stands for "all visible", so this helper cannot build a store whose entries
    // are all hidden.
    if (visible.empty())
        for (size_t i = 0; i < store.entries.size(); ++i)
            visible.push_back(static_cast<uint16_t>(i));
    store.visible = visible;
    return store;
}

// Text of a window row between two columns, trailing blanks removed.
std::string area(const Ui& ui, int row, int first, int last) {
    std::string text = screenRow(ui, row, first, last);
    // A row of blanks gives npos, and npos + 1 wraps to 0, so the result is an empty string. The
    // expected rows rely on that for blank lines.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The line character takes several bytes in UTF-8, so it is appended 44 times as a string; the
// count-and-char constructor could not repeat it.
const std::string RULE_44 = [] {
    std::string rule;
    for (int i = 0; i < 44; ++i) rule += "─";
    return rule;
}();

TEST(TariffDistribution, AConnectionCountsWhollyInTheBandOfItsEndHour) {
    struct Case {
        int hour, minute, band;
    };
    // Both edges of each band are covered. Band 6 runs over midnight, from 21:00 to 1:59, so hours
    // 0 and 1 belong to it. Band 0 marks hours that fit no band.
    const Case cases[] = {
        {4, 59, 1},  {5, 0, 2},   {1, 30, 6}, {21, 0, 6},  {2, 0, 1},  {8, 59, 2},
        {9, 0, 3},   {11, 59, 3}, {12, 0, 4}, {17, 59, 4}, {18, 0, 5}, {20, 59, 5},
        {23, 59, 6}, {0, 0, 6},   {1, 59, 6}, {24, 0, 0},  {99, 0, 0},
    };
    for (const Case& c : cases) {
        const TariffDistribution d =
            tariffDistribution(storeOf({entry(CallType::Outgoing, 21, c.hour, c.minute, 250)}));
        // With an expected band of 0 no index matches, so all the bands must be zero.
        for (int band = 1; band <= TARIFF_BAND_COUNT; ++band)
            EXPECT_EQ(d.bandTotal[band], band == c.band ? 250 : 0)
                << c.hour << ":" << c.minute << " band " << band;
        // An hour outside the bands still counts in the grand total: 24:00 adds its 250 here and
        // nowhere else.
        EXPECT_EQ(d.grandTotal, 250) << c.hour;
    }
}

TEST(TariffDistribution, EveryTypeCountsInTheTotalButOnlyGAndMInTheBands) {
    // The amount of 70000 does not fit in 16 bits, so a narrower sum would show up here. Index 5
    // is missing from the visible list, which is why band 4 stays empty.
    const EntryStore store = storeOf(
        {
            entry(CallType::Outgoing, 21, 10, 0, 150), entry(CallType::Compensation, 21, 10, 0, 50),
            entry(CallType::Memory, 22, 3, 0, 70000),  // 700.00 counts in full
            entry(CallType::Incoming, 22, 10, 0, 7), entry(CallType::Connected, 22, 10, 0, 3),
            entry(CallType::Outgoing, 22, 13, 0, 999),  // not visible
        },
        {0, 1, 2, 3, 4});
    const TariffDistribution d = tariffDistribution(store);
    EXPECT_EQ(d.grandTotal, 150 + 50 + 70000 + 7 + 3);
    // Four visible entries lie at 10:00, but the compensation, incoming and connected ones add
    // nothing to the band, leaving 150 of 210.
    EXPECT_EQ(d.bandTotal[3], 150);
    EXPECT_EQ(d.bandTotal[1], 70000);
    EXPECT_EQ(d.bandTotal[4], 0);
}

TEST(TariffDistribution, WindowShowsBandsSharesAndSum) {
    HeadlessUi h;
    const EntryStore store = storeOf(
        {entry(CallType::Outgoing, 21, 10, 15, 100), entry(CallType::Outgoing, 22, 19, 40, 300)});
    std::vector<std::string> rows;
    std::string title;
    // Row 12 carries the title. Rows 13 to 22 hold a blank line, the six bands, the rule, the sum
    // and another blank line.
    h.backend.inspect([&] {
        title = screenRow(h.ui, 12);
        for (int row = 13; row <= 22; ++row) rows.push_back(area(h.ui, row, 20, 67));
    });
    h.backend.type(" ");
    showTariffDistribution(h.ui, store, "DM");
    // Shares are taken from the grand total: 100 of 400 hundredths is 25.0% and 300 of 400 is
    // 75.0%.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "",
                        "  Zwischen  2:00 -  4:59 :     0.00DM =   0.0%",
                        "  Zwischen  5:00 -  8:59 :     0.00DM =   0.0%",
                        "  Zwischen  9:00 - 11:59 :     1.00DM =  25.0%",
                        "  Zwischen 12:00 - 17:59 :     0.00DM =   0.0%",
                        "  Zwischen 18:00 - 20:59 :     3.00DM =  75.0%",
                        "  Zwischen 21:00 -  1:59 :     0.00DM =   0.0%",
                        "  " + RULE_44,
                        "  Summe:                       4.00DM = 100.0%",
                        "",
                    }));
    EXPECT_NE(title.find("Verteilung Gebühren auf Tarifzeiten:"), std::string::npos);
    EXPECT_EQ(screenRow(h.ui, 14), "");  // closed
}

TEST(TariffDistribution, ACompensationEntryCountsInTheSumOnly) {
    HeadlessUi h;
    const EntryStore store = storeOf(
        {entry(CallType::Compensation, 21, 10, 0, 50), entry(CallType::Outgoing, 21, 22, 30, 150)});
    std::string band6, sum;
    h.backend.inspect([&] {
        band6 = area(h.ui, 19, 20, 67);
        sum = area(h.ui, 21, 20, 67);
    });
    h.backend.type(" ");
    showTariffDistribution(h.ui, store, "DM");
    // The divisor includes the compensation entry: 150 of 200 is 75.0%. The band shares therefore
    // need not add up to the 100.0% of the sum line.
    EXPECT_EQ(band6, "  Zwischen 21:00 -  1:59 :     1.50DM =  75.0%");
    EXPECT_EQ(sum, "  Summe:                       2.00DM = 100.0%");
}

TEST(TariffDistribution, WithoutAnyAmountMessage25InsteadOfTheTable) {
    // Both an empty store and an entry with amount 0 give a total of zero, for which no share can
    // be computed. The list's temporaries live until the loop ends, so the reference stays valid.
    for (const EntryStore& store :
         {storeOf({}), storeOf({entry(CallType::Incoming, 21, 10, 0, 0)})}) {
        HeadlessUi h;
        std::string message, bandRow;
        h.backend.inspect([&] {
            message = screenText(h.ui);
            bandRow = area(h.ui, 14, 20, 67);
        });
        // A single key is enough here to close the message and the window behind it.
        h.backend.type(" ");
        showTariffDistribution(h.ui, store, "DM");
        EXPECT_NE(message.find("[18] Verteilung nicht darstellbar, Einheitensumme = 0"),
                  std::string::npos);
        EXPECT_EQ(bandRow.find("Zwischen"), std::string::npos);
        EXPECT_EQ(screenText(h.ui), std::string(25, '\n'));  // message and window closed
    }
}

struct SubscriberDistribution : ::testing::Test {
    HeadlessUi h;
    SubscriberTable subscribers;
    std::vector<std::string> rows;

    // Leaves the window's rows in the member, with rows[i] holding screen row 3 + i. Row 3 is
    // blank, so the first subscriber is at rows[1]. The callback runs inside the show call below,
    // hence the queueing before it.
    void show(const EntryStore& store, int lastRow) {
        h.backend.inspect([this, lastRow] {
            rows.clear();
            for (int row = 3; row <= lastRow; ++row) rows.push_back(area(h.ui, row, 18, 60));
        });
        h.backend.type(" ");
        showSubscriberDistribution(h.ui, store, subscribers, "DM");
    }
};

TEST_F(SubscriberDistribution, KnownSubscribersFiveToNinetyNineWithTheirVisibleSums) {
    // Code 5 appears as iS0 although no name is set here, 22 under the name given next, and 21 and
    // 30 by number.
    for (const int code : {5, 21, 22, 30, 3, 255}) subscribers.codes[code].known = true;
    setSubscriberName(subscribers, 22, "Chef");
    // Groups (3), projects (101..125, known from the start) and 255 are not listed.
    const EntryStore store = storeOf(
        {
            entry(CallType::Outgoing, 21, 10, 0, 145),
            entry(CallType::Incoming, 21, 10, 0, 30),  // every type counts
            entry(CallType::Compensation, 22, 10, 0, 70000),
            entry(CallType::Outgoing, 255, 10, 0, 500),
            entry(CallType::Outgoing, 21, 10, 0, 1000),  // hidden by the filter
        },
        {0, 1, 2, 3});
    show(store, 8);
    // Subscriber 21 gets 145 + 30 = 175 hundredths, without the hidden 1000. Subscriber 30 has no
    // entries but is still listed, with zero.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "",
                        " Teilnehmer    iS0 Gebühren =     0.00DM",
                        " Teilnehmer     21 Gebühren =     1.75DM",
                        " Teilnehmer   Chef Gebühren =   700.00DM",
                        " Teilnehmer     30 Gebühren =     0.00DM",
                        "",
                    }));
    // The window's text area ends on row 3 + n with n = 1 + 4 subscribers.
    EXPECT_EQ(screenRow(h.ui, 8), "");
}

TEST_F(SubscriberDistribution, FilterOnOneSubscriberLeavesTheOthersAtZero) {
    for (const int code : {21, 22}) subscribers.codes[code].known = true;
    const EntryStore store = storeOf(
        {entry(CallType::Outgoing, 21, 10, 0, 145), entry(CallType::Outgoing, 22, 10, 0, 200)},
        {1});
    // Being known decides who is listed, the visible list decides the amounts. Hiding entry 0 thus
    // leaves 21 in the window with 0.00.
    show(store, 5);
    EXPECT_EQ(rows[1], " Teilnehmer     21 Gebühren =     0.00DM");
    EXPECT_EQ(rows[2], " Teilnehmer     22 Gebühren =     2.00DM");
}

TEST_F(SubscriberDistribution, NoKnownSubscriber) {
    std::string text;
    h.backend.inspect([&] { text = screenText(h.ui, 2, 5); });
    h.backend.type(" ");
    // Subscriber 21 has a charge but is not marked as known, so the message appears in place of a
    // list. The title is still shown.
    showSubscriberDistribution(h.ui, storeOf({entry(CallType::Outgoing, 21, 10, 0, 145)}),
                               subscribers, "DM");
    EXPECT_NE(text.find("Keine Einträge mit Gebühren gefunden"), std::string::npos);
    EXPECT_NE(text.find("Aufteilung auf Teilnehmer:"), std::string::npos);
}

TEST_F(SubscriberDistribution, MoreSubscribersThanTheScreenHoldsArePaged) {
    // Codes 10 to 99 are 90 subscribers; at 19 per page that is four full pages and a fifth with
    // 14.
    for (int code = 10; code <= 99; ++code) subscribers.codes[code].known = true;
    const EntryStore store = storeOf({entry(CallType::Outgoing, 99, 10, 0, 123)});
    // 25 rows: the text area ends on row 23, so each page holds 19 subscribers.
    std::vector<std::string> firstPage, secondPage;
    h.backend.inspect([&] {
        for (int row = 3; row <= 23; ++row) firstPage.push_back(area(h.ui, row, 18, 60));
    });
    h.backend.type(" ");
    // Queued between the first and second key, so it reads the screen after one page turn. Moving
    // it would capture another page.
    h.backend.inspect([&] {
        for (int row = 3; row <= 23; ++row) secondPage.push_back(area(h.ui, row, 18, 60));
    });
    // Four more keys, five in all: one for each page, the last of which closes the window.
    for (int page = 2; page <= 5; ++page) h.backend.type(" ");
    showSubscriberDistribution(h.ui, store, subscribers, "DM");
    EXPECT_EQ(firstPage[0], "");
    EXPECT_EQ(firstPage[1], " Teilnehmer     10 Gebühren =     0.00DM");
    EXPECT_EQ(firstPage[20], "");
    // Index 19 is the last subscriber line, code 10 + 18 = 28, so the next page starts at 29.
    // Indexes 0 and 20 are the blank edge lines.
    EXPECT_EQ(firstPage[19], " Teilnehmer     28 Gebühren =     0.00DM");
    EXPECT_EQ(secondPage[1], " Teilnehmer     29 Gebühren =     0.00DM");
    EXPECT_EQ(screenRow(h.ui, 24), "");  // closed
    // No event left over means that the window took exactly five keys.
    EXPECT_EQ(h.backend.pendingEvents(), 0);
}

TEST(CompensationHelp, TellsTheCodeToDial) {
    HeadlessUi h;
    std::vector<std::string> rows;
    h.backend.inspect([&] {
        for (int row = 3; row <= 19; ++row) rows.push_back(area(h.ui, row, 13, 68));
    });
    h.backend.leftClick(1, 1);  // a click closes it like a key
    showCompensationHelp(h.ui);
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "",
                        " Sollten die durch das Programm erfaßten Daten von den",
                        " Summendaten eines  Teilnehmers abweichen,  können Sie",
                        " mit dieser Funktion einen  Korrektureintrag einfügen.",
                        "",
                        " Schließen Sie dafür zunächst dieses Fenster und geben",
                        " Sie anschließend an einem Telefon die Folge",
                        "",
                        "                         #81nn",
                        "",
                        " ein. Wobei  nn  für den Teilnehmer steht, für den Sie",
                        " eine Ausgleichsbuchung einfügen wollen.",
                        " Daraufhin muß  sich ein  Fenster mit den  Summendaten",
                        " des Teilnehmers öffnen.",
                        " Folgen Sie dann den Anweisungen...",
                        "",
                        "",
                    }));
    // Row 11 held the line with the code to dial, index 8 of the rows read from row 3, so an empty
    // row shows that the window has closed.
    EXPECT_EQ(screenRow(h.ui, 11), "");
}

}  // namespace
}  // namespace rz
