/*
 * Checks the text of one charge row: its columns, names, rounding of amounts, and the handling of
 * a row that comes out too long or too short. The fixture holds the subscriber, cost and directory
 * tables, and sources looks at them, so a test first changes a table and then builds the row.
 * line() wraps an entry and returns the row as UTF-8; tests that need the raw bytes, the changed
 * record or a message window build their own StoredEntry. buildListLine works without a screen,
 * while formatListLine also gets a Ui, where it reports a misfit before it fits the row to 74
 * places.
 */
#include "app/list_line.h"

#include <gtest/gtest.h>

#include "charges/real48.h"
#include "platform/cp437.h"
#include "tests/support/headless_ui.h"

namespace rz {
namespace {

// The common entry behind the expected rows: subscriber 21 on 5.3.98 at 9:05, 12 units, and 145
// hundredths shown as 1.45. Changing a value here changes nearly every expected row below.
ChargeEntry call(CallType type, std::string number) {
    ChargeEntry e;
    e.callType = type;
    e.subscriber = 21;
    e.day = 5;
    e.month = 3;
    e.year = 98;
    e.hour = 9;
    e.minute = 5;
    e.number = std::move(number);
    e.units = 12;
    e.amountHundredths = 145;
    return e;
}

// A memory entry shows its duration where other types show their units, so the 12 units set by
// call() do not appear in the row. Each part must fit into one byte.
ChargeEntry memoryCall(int hours, int minutes, int seconds) {
    ChargeEntry e = call(CallType::Memory, "0301234");
    e.durationHours = static_cast<uint8_t>(hours);
    e.durationMinutes = static_cast<uint8_t>(minutes);
    e.durationSeconds = static_cast<uint8_t>(seconds);
    e.amountHundredths = 242;  // 20 units at 0.121
    return e;
}

// Index 0 of the directory stands for "no entry", so the table has one place more than there are
// speed dial entries, and real entries start at 1.
struct ListLineTest : ::testing::Test {
    ListLineTest() {
        directory.entries.resize(SPEED_DIAL_ENTRIES + 1);
        directory.directoryParts = PART_ONE | PART_TWO;
        // The stored name ends with a NUL that must not reach the row. The conversion makes the
        // umlaut a single byte, so the name counts 11 places and is padded correctly.
        directory.entries[3] = {"0891234567", cp437("Müller GmbH") + '\0'};
        // The xx stands for two free digits. For 071145 the name is cut to make room for them: 15
        // characters of the name plus "-45" fill the 18 places of the number field.
        directory.entries[201] = {"0711xx", std::string("Firma Schmidt Stuttgart") + '\0'};
        setSubscriberName(subscribers, 22, "FAX");
    }

    // The StoredEntry lives only for this call, so a change that buildListLine makes to the record
    // is lost here. A test that checks such a change has to keep its own entry.
    std::string line(const ChargeEntry& e, uint16_t directoryIndex = 0) {
        StoredEntry stored{e, MarkState::Normal, directoryIndex};
        return cp437ToUtf8(buildListLine(stored, sources));
    }

    SubscriberTable subscribers;
    CostSettings costs;
    SpeedDialDirectory directory;
    // Sees later changes of the three tables, so tests may alter them after the fixture is built.
    // The last value is numberAssignment, which puts names in place of numbers.
    ListLineSources sources{subscribers, costs, directory, true};
};

TEST_F(ListLineTest, FieldsOfTheDisplayLine) {
    struct Case {
        const char* what;
        ChargeEntry entry;
        uint16_t directoryIndex;
        const char* expected;
    };
    ChargeEntry fax = call(CallType::Incoming, "0301234");
    fax.subscriber = 22;
    ChargeEntry ava = call(CallType::Connected, "0301234");
    ava.subscriber = SUBSCRIBER_AVA;
    // Two-digit day, month and hour fill the date field completely. The year counts from 1900 and
    // only its last two digits are shown, padded with a blank: 105 gives " 5".
    ChargeEntry late = call(CallType::Outgoing, "0301234");
    late.day = 28;
    late.month = 12;
    late.year = 105;  // 2005, from the PC clock
    late.hour = 23;
    late.minute = 59;
    const Case cases[] = {
        {"outgoing call", call(CallType::Outgoing, "089123456"), 0,
         " G │    21 │  5. 3.98   9:05 │          089123456 │      12    1.45 DM  --"},
        {"suppressed number", call(CallType::Outgoing, ""), 0,
         " G │    21 │  5. 3.98   9:05 │     [-- privat --] │      12    1.45 DM  --"},
        {"compensation", call(CallType::Compensation, "0301234"), 0,
         " A │    21 │  5. 3.98   9:05 │    [- Ausgleich -] │      12    1.45 DM  --"},
        {"named subscriber", fax, 0,
         " K │   FAX │  5. 3.98   9:05 │            0301234 │      12    1.45 DM  --"},
        {"AVA", ava, 0,
         " V │ ----- │  5. 3.98   9:05 │            0301234 │      12    1.45 DM  --"},
        {"year 2005 and two-digit minutes", late, 0,
         " G │    21 │ 28.12. 5  23:59 │            0301234 │      12    1.45 DM  --"},
        {"memory entry, minutes below 10", memoryCall(0, 5, 7), 0,
         " M │    21 │  5. 3.98   9:05 │            0301234 │    5:07    2.42 DM  --"},
        {"memory entry, ten minutes and more", memoryCall(0, 15, 7), 0,
         " M │    21 │  5. 3.98   9:05 │            0301234 │   15:07    2.42 DM  --"},
        {"memory entry with hours", memoryCall(1, 5, 7), 0,
         " M │    21 │  5. 3.98   9:05 │            0301234 │ 1:05:07    2.42 DM  --"},
        {"name from the directory", call(CallType::Outgoing, "0891234567"), 3,
         " G │    21 │  5. 3.98   9:05 │        Müller GmbH │      12    1.45 DM  --"},
        {"wildcard name cut for its digits", call(CallType::Outgoing, "071145"), 201,
         " G │    21 │  5. 3.98   9:05 │ Firma Schmidt S-45 │      12    1.45 DM  --"},
    };
    for (const Case& c : cases) {
        const std::string text = line(c.entry, c.directoryIndex);
        EXPECT_EQ(text, c.expected) << c.what;
        // Counted after converting back to the code page, because a frame character takes one
        // place on the screen but several bytes in UTF-8.
        EXPECT_EQ(cp437(text).size(), 74u) << c.what;
    }
}

TEST_F(ListLineTest, TheFieldsStandWhereTheLayoutSaysTheClicksCount) {
    ChargeEntry e = call(CallType::Outgoing, "0301234");
    e.subscriber = 22;
    StoredEntry stored{e, MarkState::Normal, 0};
    // Kept in the code page, so that the layout constants can serve directly as byte offsets.
    const std::string bytes = buildListLine(stored, sources);  // one byte per place
    // Ends the test on a wrong length, since the substr calls below would otherwise compare
    // shortened pieces or throw.
    ASSERT_EQ(bytes.size(), static_cast<size_t>(LIST_LINE_LENGTH));
    EXPECT_EQ(bytes.substr(0, TYPE_WIDTH), " G");
    EXPECT_EQ(bytes.substr(SUBSCRIBER_FIELD, SUBSCRIBER_NAME_CAPACITY), "  FAX");
    EXPECT_EQ(bytes.substr(DATE_TIME_FIELD, DATE_TIME_WIDTH), " 5. 3.98   9:05");
    EXPECT_EQ(bytes.substr(NUMBER_FIELD, NUMBER_FIELD_WIDTH), "           0301234");
    // The units end one place before the field does. That last place separates them from the
    // amount and is also there behind a duration such as 1:05:07.
    EXPECT_EQ(bytes.substr(UNITS_FIELD, UNITS_WIDTH), "     12 ");
    EXPECT_EQ(bytes.substr(AMOUNT_FIELD, AMOUNT_WIDTH), "   1.45");
}

TEST_F(ListLineTest, NumbersInsteadOfNamesWhenTheAssignmentIsOff) {
    // The directory index is still passed as 3; the switch alone decides that the dialled number
    // is shown and not the name.
    sources.numberAssignment = false;
    EXPECT_EQ(line(call(CallType::Outgoing, "0891234567"), 3),
              " G │    21 │  5. 3.98   9:05 │         0891234567 │      12    1.45 DM  --");
}

// The amount is worked out anew from the units: 12 units * 0.25 * factor 2.0 = 6.00. The stored
// 1.45 is not used, and the last column shows project 7 instead of the dashes.
TEST_F(ListLineTest, ProjectEntriesAreChargedAtTheProjectRate) {
    costs.speedDialProject[3] = 7;
    costs.projectRates[7] = 0.25;
    costs.subscriberFactors[21] = 2.0;
    EXPECT_EQ(line(call(CallType::Outgoing, "0891234567"), 3),
              " G │    21 │  5. 3.98   9:05 │        Müller GmbH │      12    6.00 DM   7");
}

TEST_F(ListLineTest, HalfACentRoundsUpOnTheDecimalValue) {
    costs.speedDialProject[3] = 7;
    // Sends a value through the 6-byte real format and back, so the rates carry the same small
    // conversion error as in real use. A value such as 2.675 has no exact binary form and could
    // fall just below the half cent, yet it must still round up to 2.68.
    const auto stored = [](double value) { return decodeReal48(encodeReal48(value)); };
    struct Case {
        unsigned units, hundredths;
        int project;
        double rate, factor;  // as the configuration hands them over
        const char* amount;
    };
    const Case cases[] = {
        {12, 145, 0, 0, 0.5, "   0.73"},   // 1.45 DM at factor 0.5
        {1, 0, 7, 0.125, 1.0, "   0.13"},  // one unit at 0.125
        {3, 0, 7, 0.125, 1.0, "   0.38"},    {1, 0, 7, 2.675, 1.0, "   2.68"},
        {12, 145, 0, 0, 1.1, "   1.60"},  // 1.595
        {1, 0, 7, 1234.565, 1.0, "1234.57"}, {10, 0, 7, 0.121, 1.0, "   1.21"},
        {12, 145, 0, 0, 0.499, "   0.72"},  // 0.72355 stays below
    };
    for (const Case& c : cases) {
        ChargeEntry e = call(CallType::Outgoing, "0891234567");
        e.units = static_cast<uint16_t>(c.units);
        e.amountHundredths = c.hundredths;
        costs.projectRates[7] = stored(c.rate);
        costs.subscriberFactors[21] = stored(c.factor);
        // Index 3 leads to project 7 and so to units * rate * factor. Index 0 has no project, and
        // the stored amount is multiplied by the factor instead: 1.45 * 0.5 = 0.725, shown as
        // 0.73.
        const std::string text = line(e, c.project != 0 ? 3 : 0);
        // Counted from the end, where the text is plain ASCII: 7 places for the amount, then 7 for
        // the blank, "DM" and the project. An offset from the start would have to allow for the
        // longer frame characters.
        EXPECT_EQ(text.substr(text.size() - 14, 7), c.amount) << c.rate << " " << c.factor;
    }
}

TEST_F(ListLineTest, ControlCharactersOfTheNumberBecomeBlanksAlsoInTheStore) {
    // The literal is split because a hex escape takes in every hex digit that follows; unsplit,
    // "\x1f23" would be read as one oversized character.
    StoredEntry stored{call(CallType::Outgoing, std::string("0711\x01\x1f"
                                                            "23")),
                       MarkState::Normal, 0};
    EXPECT_EQ(cp437ToUtf8(buildListLine(stored, sources)),
              " G │    21 │  5. 3.98   9:05 │           0711  23 │      12    1.45 DM  --");
    // buildListLine changes the record itself. Each control byte becomes one blank, so the number
    // keeps its length of 8.
    EXPECT_EQ(stored.record.number, "0711  23");
}

// A duration of ten hours and an amount of 10000.00 each need one place too many, which pushes the
// row to 75 places and costs the last dash. The one-character currency leaves the row one place
// short, and a blank is added at the end.
TEST_F(ListLineTest, OverlongAndShortLinesAreReportedAndFitted) {
    HeadlessUi h;
    ChargeEntry tenHours = memoryCall(10, 5, 7);
    ChargeEntry bigAmount = call(CallType::Outgoing, "0301234");
    bigAmount.amountHundredths = 1'000'000;  // 10 000.00
    struct Case {
        ChargeEntry entry;
        std::string currency;
        const char* expected;
    } cases[] = {
        {tenHours, "DM",
         " M │    21 │  5. 3.98   9:05 │            0301234 │ 10:05:07    2.42 DM  -"},
        {bigAmount, "DM",
         " G │    21 │  5. 3.98   9:05 │            0301234 │      12 10000.00 DM  -"},
        {call(CallType::Outgoing, "0301234"), "$",
         " G │    21 │  5. 3.98   9:05 │            0301234 │      12    1.45 $  -- "},
    };
    for (Case& c : cases) {
        costs.currencySymbol = c.currency;
        std::string shown;
        // The script runs in order: the screen is captured while the message window waits, then
        // the key closes it. Both steps must be queued before formatListLine is called. Without a
        // window, shown stays empty and the search below fails.
        h.backend.inspect([&] { shown = screenText(h.ui); });
        h.backend.type(" ");
        StoredEntry stored{c.entry, MarkState::Normal, 0};
        const std::string text = formatListLine(h.ui, stored, sources);
        EXPECT_EQ(cp437ToUtf8(text), c.expected);
        EXPECT_NE(shown.find("[37] Datensatz fehlerhaft! Vorsicht bei der Gebührenberechnung"),
                  std::string::npos);
    }
}

TEST_F(ListLineTest, AFittingLineShowsNoMessage) {
    HeadlessUi h;  // an empty script: a message window would wait and end the test
    StoredEntry stored{call(CallType::Outgoing, "0301234"), MarkState::Normal, 0};
    EXPECT_EQ(formatListLine(h.ui, stored, sources).size(), 74u);
    EXPECT_EQ(h.ui.messages.lastMessageCode, 0);
}

}  // namespace
}  // namespace rz
