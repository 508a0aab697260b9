#include "acquisition/pbx_line_kinds.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "tests/acquisition/pbx_lines.h"

namespace rz {
namespace {

using namespace pbx_lines;
using K = PbxLineKind;

struct ClassifyCase {
    std::string line;
    bool memoryTransferActive;
    PbxLineKind kind;
};

TEST(PbxLineKinds, EveryKindIsRecognisedAndLaterTestsWin) {
    const ClassifyCase cases[] = {
        {G_LINE, false, K::ChargeG},
        {std::string(G_LINE).substr(1), false, K::ChargeG},  // "G" in column 1
        {K_AVA_LINE, false, K::ChargeK},
        {V_LINE, false, K::ChargeV},
        {V_LINE, true, K::ChargeV},       // not a memory line, though it begins with a blank
        {"GK ", false, K::ChargeK},       // the later letter wins
        {"  G", false, K::Unrecognised},  // column 3 is too far
        {SUBSCRIBER_SUM, false, K::SubscriberSum},
        {"Tln K", false, K::SubscriberSum},
        {PBX_SUM, false, K::PbxSum},
        {"\x0C", false, K::FormFeed},
        {"\x0CG  21 |", false, K::FormFeed},  // form feed wins over the "G" in column 2
        {"  Tln 21  a/b  Amt", false, K::ReportLine},
        {"a/b=12 Kurzwahl", false, K::ReportLine},
        {"Landeskennzahl 49", false, K::ReportLine},
        {"RWS-Zeit 500 ms", false, K::ReportLine},
        {NOTICE, false, K::Notice},
        {MEMORY_HEADER, false, K::MemoryHeader},
        {" K Tln  Dauer ", false, K::MemoryHeader},  // " Dauer " wins over the "K"
        {" Dauer  ", false, K::Unrecognised},        // " Dauer " must start after column 1
        {" Dauer  ", true, K::MemoryLine},
        {MEMORY_LINE, true, K::MemoryLine},
        {MEMORY_LINE, false, K::Unrecognised},
        {"          ", true, K::MemoryLine},
        {"          ", false, K::Unrecognised},
        {"xyz", true, K::Unrecognised},      // memory lines begin with a blank
        {"tln 21", false, K::Unrecognised},  // the tests are case-sensitive
    };
    for (const ClassifyCase& c : cases) {
        EXPECT_EQ(classifyPbxLine(c.line, c.memoryTransferActive), c.kind)
            << "line \"" << c.line << "\" memory " << c.memoryTransferActive;
    }
}

struct RepairCase {
    std::string line;
    std::optional<PbxLineKind> kind;
    std::string repaired;
};

TEST(PbxLineKinds, RepairRealignsTheFirstBarAndGuessesTheKind) {
    const std::string g = G_LINE;
    const std::string k = K_AVA_LINE;
    const std::string v = V_LINE;
    const RepairCase cases[] = {
        // The first four characters lost: the bar in column 4 or 5 goes back to 8.
        {g.substr(4), K::ChargeG, g},  // longer than 48 characters: G
        {k.substr(4), K::ChargeK, k},  // "VA" in columns 5-6 after the shift: K and "AVA"
        {v.substr(3), K::ChargeV, v},  // short and no "A" in column 6: V
        {"  X 21|", K::ChargeV, " V X 21|"},
        // One character too many in front: it is dropped.
        {"~" + g, K::ChargeG, g},
        {"~" + k, K::ChargeK, k},
        {"~ X  21 |", std::nullopt, "~ X  21 |"},
        // Bars elsewhere, or none: not repairable.
        {" |", std::nullopt, " |"},
        {" X  21 | 03.02.97", std::nullopt, " X  21 | 03.02.97"},
        {"   X   21 | 0", std::nullopt, "   X   21 | 0"},
        {"nothing to see", std::nullopt, "nothing to see"},
        {"", std::nullopt, ""},
    };
    for (const RepairCase& c : cases) {
        std::string line = c.line;
        EXPECT_EQ(repairPbxLine(line), c.kind) << "line \"" << c.line << "\"";
        EXPECT_EQ(line, c.repaired) << "line \"" << c.line << "\"";
    }
}

TEST(PbxLineKinds, AlignmentPutsTheKindLetterIntoColumnTwo) {
    std::string line = std::string(G_LINE).substr(1);
    alignChargeLine(line);
    EXPECT_EQ(line, G_LINE);
    alignChargeLine(line);
    EXPECT_EQ(line, G_LINE);
}

struct ChargeCase {
    const char* what;
    std::string line;
    ChargeEntry entry;
    bool fieldFailed;
    std::string unitsText;
    std::string amountText;
};

TEST(PbxLineKinds, ChargeLineFieldsByColumn) {
    using C = CallType;
    const ChargeCase cases[] = {
        {"G line", G_LINE, gLineEntry(), false, "   12", "   1,45"},
        {"amount 12,34 after two blanks",
         " G  21 | 03.02.97  14:05 | 0301234567      |    12 |    12,34",
         entryOf(C::Outgoing, 21, 3, 2, 97, 14, 5, "0301234567", 12, 1234), false, "   12",
         "  12,34"},
        {"units -1", " G  21 | 03.02.97  14:05 | 0301234567      |    -1 |     0,00",
         entryOf(C::Outgoing, 21, 3, 2, 97, 14, 5, "0301234567", 0, 0), false, "   -1", "   0,00"},
        {"blanks inside the number",
         " G  21 | 03.02.97  14:05 | 030 123 4567 89 |   120 |  1234,56",
         entryOf(C::Outgoing, 21, 3, 2, 97, 14, 5, "030123456789", 120, 123456), false, "  120",
         "1234,56"},
        {"K line with digits where a G line has units and amount",
         " K  23 | 03.02.97  14:07 | 0891234         |    12 |     1,45",
         entryOf(C::Incoming, 23, 3, 2, 97, 14, 7, "0891234", 0, 0), false, "0", "0,00"},
        {"K line from AVA", K_AVA_LINE, kAvaLineEntry(), false, "0", "0,00"},
        {"V line", V_LINE, vLineEntry(), false, "0", "0,00"},
        {"month that does not convert",
         " G  21 | 03.0x.97  14:05 | 0301234567      |    12 |     1,45",
         entryOf(C::Outgoing, 21, 3, 0, 97, 14, 5, "0301234567", 12, 145), true, "   12",
         "   1,45"},
        {"subscriber that does not convert", " V  2x | 04.02.97  09:30 | 040998877       |",
         entryOf(C::Connected, 0, 4, 2, 97, 9, 30, "040998877", 0, 0), true, "0", "0,00"},
        {"units that do not convert",
         " G  21 | 03.02.97  14:05 | 0301234567      |   1 2 |     1,45",
         entryOf(C::Outgoing, 21, 3, 2, 97, 14, 5, "0301234567", 0, 145), true, "  1 2", "   1,45"},
        {"G line cut after the number", " G  21 | 03.02.97  14:05 | 0301234567      |",
         entryOf(C::Outgoing, 21, 3, 2, 97, 14, 5, "0301234567", 0, 0), true, "", ","},
        {"line of a kind letter only", " G", entryOf(C::Outgoing, 0, 0, 0, 0, 0, 0, "", 0, 0), true,
         "", ","},
        // Values that do not fit the record are not stored in part.
        {"subscriber beyond a byte", " V 300 | 04.02.97  09:30 | 040998877       |",
         entryOf(C::Connected, 0, 4, 2, 97, 9, 30, "040998877", 0, 0), true, "0", "0,00"},
        {"negative day", " V  22 | -4.02.97  09:30 | 040998877       |",
         entryOf(C::Connected, 22, 0, 2, 97, 9, 30, "040998877", 0, 0), true, "0", "0,00"},
        {"units beyond 16 bits", " G  21 | 03.02.97  14:05 | 0301234567      | 70000 |     1,45",
         entryOf(C::Outgoing, 21, 3, 2, 97, 14, 5, "0301234567", 0, 145), true, "70000", "   1,45"},
        {"units -2", " G  21 | 03.02.97  14:05 | 0301234567      |    -2 |     1,45",
         entryOf(C::Outgoing, 21, 3, 2, 97, 14, 5, "0301234567", 0, 145), true, "   -2", "   1,45"},
        {"negative amount", " G  21 | 03.02.97  14:05 | 0301234567      |    12 |    -1,45",
         entryOf(C::Outgoing, 21, 3, 2, 97, 14, 5, "0301234567", 12, 0), true, "   12", "  -1,45"},
    };
    SubscriberTable subscribers;
    for (const ChargeCase& c : cases) {
        const ParsedChargeLine parsed = parseChargeLine(c.line, subscribers);
        EXPECT_EQ(parsed.entry, c.entry) << c.what;
        EXPECT_EQ(parsed.entry.marker, 'A') << c.what;
        EXPECT_EQ(parsed.fieldFailed, c.fieldFailed) << c.what;
        EXPECT_EQ(parsed.protocol.unitsText, c.unitsText) << c.what;
        EXPECT_EQ(parsed.protocol.amountText, c.amountText) << c.what;
        EXPECT_EQ(parsed.protocol.units, c.entry.units) << c.what;
        EXPECT_DOUBLE_EQ(parsed.protocol.amount, c.entry.amountHundredths / 100.0) << c.what;
    }
}

TEST(PbxLineKinds, ChargeLineTextsForTheProtocol) {
    SubscriberTable subscribers;
    setSubscriberName(subscribers, 21, "Chef");
    const ReceivedChargeLine g = parseChargeLine(G_LINE, subscribers).protocol;
    EXPECT_EQ(g.kind, 'G');
    EXPECT_EQ(g.subscriber, 21);
    EXPECT_EQ(g.subscriberName, "Chef");
    EXPECT_EQ(g.timeText, "14:05");
    EXPECT_EQ(g.dateText, "03.02.97");
    EXPECT_EQ(g.number, "0301234567");
    EXPECT_EQ(g.numberText, "0301234567");

    const ReceivedChargeLine ava = parseChargeLine(K_AVA_LINE, subscribers).protocol;
    EXPECT_EQ(ava.kind, 'K');
    EXPECT_EQ(ava.subscriber, 0);
    EXPECT_EQ(ava.subscriberName, "-----");

    const ParsedChargeLine suppressed =
        parseChargeLine(" V  22 | 04.02.97  09:30 |                 |", subscribers);
    EXPECT_EQ(suppressed.entry.number, "");
    EXPECT_EQ(suppressed.protocol.number, "");
    EXPECT_EQ(suppressed.protocol.numberText, "[-- privat --]");
    EXPECT_FALSE(suppressed.fieldFailed);
}

TEST(PbxLineKinds, MemoryLineFieldsByColumn) {
    ChargeEntry expected = memoryLineEntry();
    EXPECT_EQ(parseMemoryLine(MEMORY_LINE), expected);

    // Minutes of 60 and more are reduced below 60; fields that do not convert are 0.
    std::string odd = MEMORY_LINE;
    odd.replace(24, 8, "01:75:xx");
    odd.replace(62, 5, "70000");
    expected.durationHours = 1;
    expected.durationMinutes = 15;
    expected.durationSeconds = 0;
    expected.units = 70000 & 0xFFFF;
    EXPECT_EQ(parseMemoryLine(odd), expected);

    ChargeEntry blank;
    blank.callType = CallType::Memory;
    EXPECT_EQ(parseMemoryLine("          "), blank);
}

TEST(PbxLineKinds, MemoryLineFillerIsDropped) {
    std::string line = std::string(" FF") + (MEMORY_LINE + 1);
    stripMemoryLineFiller(line);
    EXPECT_EQ(line, MEMORY_LINE);
    stripMemoryLineFiller(line);
    EXPECT_EQ(line, MEMORY_LINE);
    std::string later = "  FF";
    stripMemoryLineFiller(later);
    EXPECT_EQ(later, "  FF");
}

TEST(PbxLineKinds, ColumnValues) {
    EXPECT_EQ(columnValue("  42", 1, 4), 42);
    EXPECT_EQ(columnValue("  -1", 1, 4), -1);
    EXPECT_EQ(columnValue("    ", 1, 4), std::nullopt);
    EXPECT_EQ(columnValue("4 2 ", 1, 4), std::nullopt);
    EXPECT_EQ(columnValue("42", 3, 4), std::nullopt);  // beyond the end
    EXPECT_EQ(columnValue(" 42", 2, 9), 42);           // the line ends inside the columns
    EXPECT_EQ(columnValue("2147483647", 1, 10), 2147483647);
    EXPECT_EQ(columnValue("2147483648", 1, 10), std::nullopt);
    EXPECT_EQ(columnValue("-2147483648", 1, 11), INT32_MIN);
}

// Damaged lines of every length, made of the characters that matter, go through every step a
// line can take; the sanitizers watch the column reads.
TEST(PbxLineKinds, DamagedLinesAreHandledWithoutReadingOutsideThem) {
    const std::string alphabet = " |GKVAF0123456789.:,-\x0C";
    const SubscriberTable subscribers;
    std::mt19937 random(1997);
    for (int n = 0; n < 5000; ++n) {
        std::string line;
        const size_t length = random() % 90;
        for (size_t i = 0; i < length; ++i) line += alphabet[random() % alphabet.size()];
        if (n % 7 == 0) line = std::string(G_LINE).substr(0, length) + line;
        PbxLineKind kind = classifyPbxLine(line, n % 2 == 0);
        if (kind == K::Unrecognised) kind = repairPbxLine(line).value_or(K::Unrecognised);
        ASSERT_LE(line.size(), PBX_LINE_CAPACITY);
        if (kind == K::ChargeG || kind == K::ChargeK || kind == K::ChargeV) {
            alignChargeLine(line);
            const ParsedChargeLine parsed = parseChargeLine(line, subscribers);
            ASSERT_LE(parsed.entry.number.size(), 15u);
            ASSERT_EQ(parsed.entry.callType, static_cast<CallType>(line[1]));
        } else if (kind == K::MemoryLine) {
            stripMemoryLineFiller(line);
            ASSERT_EQ(parseMemoryLine(line).callType, CallType::Memory);
        }
    }
}

}  // namespace
}  // namespace rz
