/*
 * Checks how a charge entry turns into units and money, how a directory entry leads to a project,
 * and what a sum takes in. The tables run entries through the rules with the settings from
 * costs(). Amounts are compared as text with two decimals, so tiny errors of binary fractions do
 * not matter.
 */
#include "charges/cost_rules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "charges/real48.h"

namespace rz {

namespace {

// Rates and factors as the configuration hands them over: decoded from their stored Real48.
double stored(double value) {
    // A Real48 has fewer mantissa bits than a double, so 0.121 comes back slightly changed. The
    // rules must give the expected results in spite of that.
    return decodeReal48(encodeReal48(value));
}

std::string twoDecimals(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

ChargeEntry entry(CallType type, int subscriber, int units, int hundredths) {
    ChargeEntry e;
    e.callType = type;
    e.subscriber = static_cast<std::uint8_t>(subscriber);
    // The units field has 16 bits, so 65535 is the largest value a case can pass.
    e.units = static_cast<std::uint16_t>(units);
    e.amountHundredths = static_cast<std::uint32_t>(hundredths);
    return e;
}

// Only projects 3 and 5 get a rate. In these tests the unit cost matters just for memory entries,
// whose units are worked out from their amount.
CostSettings costs() {
    CostSettings c;
    c.unitCost = stored(0.121);
    c.projectRates[3] = stored(0.20);
    c.projectRates[5] = stored(0.15);
    return c;
}

}  // namespace

TEST(CostRules, AmountOfOneEntry) {
    struct Case {
        const char* what;
        ChargeEntry entry;
        int project;
        double factor;  // of the entry's subscriber, if it has one
        unsigned units;
        const char* amount;
    };
    // With a project the amount is units times rate times factor: 12 * 0.20 * 0.5 = 1.20. Without
    // one it is the reported amount times the factor: 1.45 * 2 = 2.90. A memory entry of 1.21 at
    // 0.121 per unit has 10 units, which make 1.50 at project 5's rate; 0.06 is 0.496 units and
    // rounds to 0. 0xFFFF9C is 100 below 2^24, so it reads as -1.00 with its sign and as 167771.16
    // without.
    const Case cases[] = {
        {"reported amount", entry(CallType::Outgoing, 21, 12, 145), 0, 1.0, 12, "1.45"},
        {"project rate per unit", entry(CallType::Outgoing, 21, 12, 145), 3, 1.0, 12, "2.40"},
        {"project rate and factor", entry(CallType::Outgoing, 21, 12, 145), 3, 0.5, 12, "1.20"},
        {"factor on the reported amount", entry(CallType::Outgoing, 21, 12, 145), 0, 2.0, 12,
         "2.90"},
        {"memory units from the amount", entry(CallType::Memory, 21, 0, 121), 0, 1.0, 10, "1.21"},
        {"memory entry with a project", entry(CallType::Memory, 21, 0, 121), 5, 1.0, 10, "1.50"},
        {"memory units round down", entry(CallType::Memory, 21, 0, 6), 0, 1.0, 0, "0.06"},
        {"memory 0 units with a project", entry(CallType::Memory, 21, 0, 6), 5, 1.0, 0, "0.00"},
        {"memory ignores the units field", entry(CallType::Memory, 21, 99, 242), 0, 1.0, 20,
         "2.42"},
        {"incoming keeps its amount", entry(CallType::Incoming, 21, 0, 50), 0, 1.0, 0, "0.50"},
        {"AVA has no factor", entry(CallType::Outgoing, 255, 12, 145), 3, 0.5, 12, "2.40"},
        {"other subscribers use code 5", entry(CallType::Outgoing, 5, 1, 100), 0, 3.0, 1, "3.00"},
        {"no unit limit in the line", entry(CallType::Outgoing, 21, 30001, 0), 3, 1.0, 30001,
         "6000.20"},
        // A compensation with fewer PBX units' worth of money stores the negative difference
        // as its low 24 bits; only this type reads them back with their sign.
        {"negative compensation difference", entry(CallType::Compensation, 21, 3, 0xFFFF9C), 0,
         1.0, 3, "-1.00"},
        {"outgoing amounts stay unsigned", entry(CallType::Outgoing, 21, 3, 0xFFFF9C), 0, 1.0, 3,
         "167771.16"},
    };
    for (const Case& c : cases) {
        CostSettings settings = costs();
        // Every slot gets the same factor, so a case does not depend on which slot its subscriber
        // uses. The AVA case shows that the factor is then left out.
        settings.subscriberFactors.fill(stored(c.factor));
        EXPECT_EQ(entryUnits(c.entry, settings), c.units) << c.what;
        EXPECT_EQ(twoDecimals(entryAmount(c.entry, c.project, settings)), c.amount) << c.what;
    }
}

TEST(CostRules, MemoryUnitsRoundHalvesUpAndNeedAPositiveUnitCost) {
    CostSettings settings;
    // 0.25 / 0.5 is exactly half a unit and gives 1, where rounding halves to even would give 0.
    settings.unitCost = 0.5;
    EXPECT_EQ(entryUnits(entry(CallType::Memory, 21, 0, 25), settings), 1u);  // 0.5 units
    EXPECT_EQ(entryUnits(entry(CallType::Memory, 21, 0, 75), settings), 2u);  // 1.5 units
    EXPECT_EQ(entryUnits(entry(CallType::Memory, 21, 0, 74), settings), 1u);  // 1.48 units
    settings.unitCost = stored(0.14);
    // 0.21 / 0.14 can come out just below 1.5 in binary; the expected 2 requires the rounding to
    // allow for that.
    EXPECT_EQ(entryUnits(entry(CallType::Memory, 21, 0, 21), settings), 2u);  // 1.5, 1.4999… as doubles
    // A unit cost of zero or less gives 0 units instead of a division.
    settings.unitCost = 0;
    EXPECT_EQ(entryUnits(entry(CallType::Memory, 21, 0, 121), settings), 0u);
    settings.unitCost = -0.1;
    EXPECT_EQ(entryUnits(entry(CallType::Memory, 21, 0, 121), settings), 0u);
    // The quotient is far beyond 32 bits and must stop at the largest value, as converting it
    // directly would be undefined.
    settings.unitCost = 1e-300;
    EXPECT_EQ(entryUnits(entry(CallType::Memory, 21, 0, 121), settings), 0xFFFFFFFFu);
}

TEST(CostRules, ProjectOfADirectoryEntry) {
    CostSettings settings;
    // These are the ends of both ranges: entry 400 and project 25 still count, while project 26
    // and entry 401 give 0, meaning no project.
    settings.speedDialProject[1] = 4;
    settings.speedDialProject[400] = 25;
    settings.speedDialProject[7] = 26;  // not a project
    EXPECT_EQ(projectOf(settings, 0), 0);
    EXPECT_EQ(projectOf(settings, 1), 4);
    EXPECT_EQ(projectOf(settings, 2), 0);
    EXPECT_EQ(projectOf(settings, 400), 25);
    EXPECT_EQ(projectOf(settings, 7), 0);
    EXPECT_EQ(projectOf(settings, 401), 0);
}

TEST(CostRules, SumTakesOutgoingCompensationAndMemoryOnly) {
    EXPECT_TRUE(countsInSum(entry(CallType::Outgoing, 21, 1, 1)));
    EXPECT_TRUE(countsInSum(entry(CallType::Compensation, 21, 1, 1)));
    EXPECT_TRUE(countsInSum(entry(CallType::Memory, 21, 1, 1)));
    EXPECT_FALSE(countsInSum(entry(CallType::Incoming, 21, 1, 1)));
    EXPECT_FALSE(countsInSum(entry(CallType::Connected, 21, 1, 1)));
    // A letter that is no known call type stays out of the sum too.
    EXPECT_FALSE(countsInSum(entry(static_cast<CallType>('X'), 21, 1, 1)));
}

TEST(CostRules, SumCountsZeroForMoreThan30000UnitsAtAProjectRate) {
    // No factors are set here; the expected amounts rely on the default leaving them unchanged.
    const CostSettings settings = costs();
    struct Case {
        ChargeEntry entry;
        int project;
        bool overflow;
        const char* amount;
    };
    // 30000 * 0.20 = 6000.00 is the last amount counted. One unit more sets unitOverflow and
    // counts 0.00, although entryAmount still gives 6000.20 for that entry.
    const Case cases[] = {
        {entry(CallType::Outgoing, 21, 30001, 0), 3, true, "0.00"},
        {entry(CallType::Outgoing, 21, 30000, 0), 3, false, "6000.00"},
        {entry(CallType::Compensation, 21, 65535, 0), 3, true, "0.00"},
        // Without a project the units do not enter the amount.
        {entry(CallType::Outgoing, 21, 30001, 145), 0, false, "1.45"},
        // Memory units come from the amount, never from the units field.
        {entry(CallType::Memory, 21, 30001, 121), 5, false, "1.50"},
    };
    for (const Case& c : cases) {
        const SumContribution sum = sumContribution(c.entry, c.project, settings);
        EXPECT_EQ(sum.unitOverflow, c.overflow) << c.entry.units;
        EXPECT_EQ(twoDecimals(sum.amount), c.amount) << c.entry.units;
    }
}

}  // namespace rz
