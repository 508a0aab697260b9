/*
 * Checks the readers that turn typed text into numbers: one for reals with a decimal point, one
 * for window input that also takes a comma, one for whole numbers, and the helper that cuts a
 * field out of an answer. The readers report success separately from the value, so refused text is
 * told apart from a zero.
 */
#include "base/number_input.h"

#include <gtest/gtest.h>

namespace rz {
namespace {

struct RealCase {
    const char* text;
    bool ok;
    double value;
};

// Both real number readers share this signature, so one loop serves their tables. The value starts
// at -1, which no case expects, so a reader that reports success without storing a number fails.
template <size_t N>
void expectReadings(bool (*read)(std::string_view, double&), const RealCase (&cases)[N]) {
    for (const RealCase& c : cases) {
        double value = -1;
        EXPECT_EQ(read(c.text, value), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

// The comma is refused here, and so are a tab, an exponent without digits and a value too large
// for a double.
TEST(NumberInput, RealNumbersAreTheWholeTextBetweenBlanks) {
    const RealCase cases[] = {
        {"0.121", true, 0.121}, {"1", true, 1.0},        {"-2.5", true, -2.5},
        {"+3", true, 3.0},      {"1.5E2", true, 150.0},  {"2e-1", true, 0.2},
        {".5", true, 0.5},      {"5.", true, 5.0},       {" 1.00", true, 1.0},
        {" 0.15 ", true, 0.15}, {"12.50  ", true, 12.5}, {"", false, 0},
        {"   ", false, 0},      {"0,5", false, 0},       {"1e", false, 0},
        {"abc", false, 0},      {"1e999", false, 0},     {"inf", false, 0},
        {"nan", false, 0},      {"+", false, 0},         {".", false, 0},
        {"-.", false, 0},       {"1.2.3", false, 0},     {"12 50", false, 0},
        {"DM.Pf", false, 0},    {"\t1", false, 0},
    };
    expectReadings(readRealNumber, cases);
}

// Leading blanks are skipped before ten characters are counted, so the x after 1.25000000 is cut
// off and does no harm. Two commas become two points, which is no number.
TEST(NumberInput, DecimalInputTakesACommaForThePointAndReadsTenCharacters) {
    const RealCase cases[] = {
        {"0,5", true, 0.5},
        {"1.25000000xyz", true, 1.25},     // "1.25000000" only
        {" 1.00", true, 1.0},              // the proposal as the windows write it
        {"     1.25000000x", true, 1.25},  // the ten characters count from the number
        {" 0,15 ", true, 0.15},
        {"1,2,3", false, 0},
        {"", false, 0},
    };
    expectReadings(readDecimalInput, cases);
}

TEST(NumberInput, WholeNumbersAreDigitsBetweenBlanks) {
    for (const auto& [text, expected] :
         {std::pair{"07", 7}, std::pair{" 60", 60}, std::pair{"45 ", 45}}) {
        int value = -1;
        EXPECT_TRUE(readWholeNumber(text, value)) << text;
        EXPECT_EQ(value, expected) << text;
    }
    int value = -1;
    // 1234567890 would fit a 32-bit int, so it is refused for its length and not for overflow.
    for (const char* bad : {"", " ", "XX", "-1", "+1", "1a", "1 2", "1234567890"})
        EXPECT_FALSE(readWholeNumber(bad, value)) << bad;
}

// The width counts from the first non-blank, and a blank inside it stays: "5 " is still readable
// as a whole number.
TEST(NumberInput, TheFieldOfAnAnswerStartsAtItsFirstNonBlank) {
    EXPECT_EQ(numberField(" 66", 2), "66");
    EXPECT_EQ(numberField("5 x", 2), "5 ");
    EXPECT_EQ(numberField("123", 2), "12");
    EXPECT_EQ(numberField("   ", 2), "");
}

}  // namespace
}  // namespace rz
