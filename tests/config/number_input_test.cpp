/*
 * Pins which texts the number readers accept. They return success separately from the value, and
 * the real and whole number readers take the complete text or nothing, so blanks and trailing
 * characters are refused.
 */
#include "config/number_input.h"

#include <gtest/gtest.h>

namespace rz {
namespace {

TEST(NumberInput, RealNumbersAreTheWholeText) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Digits must stand on both sides of the point, and 1e999 is refused because it exceeds the
    // range of double.
    const Case cases[] = {
        {"0.121", true, 0.121}, {"1", true, 1.0},    {"-2.5", true, -2.5}, {"+3", true, 3.0},
        {"1.5E2", true, 150.0}, {"2e-1", true, 0.2}, {"", false, 0},       {"0,5", false, 0},
        {" 1", false, 0},       {"1 ", false, 0},    {".5", false, 0},     {"5.", false, 0},
        {"1e", false, 0},       {"abc", false, 0},   {"1e999", false, 0},  {"inf", false, 0},
    };
    for (const Case& c : cases) {
        double value = -1;
        EXPECT_EQ(readRealNumber(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

TEST(NumberInput, DecimalInputTakesACommaForThePointAndReadsTenCharacters) {
    double value = 0;
    EXPECT_TRUE(readDecimalInput("0,5", value));
    EXPECT_DOUBLE_EQ(value, 0.5);
    EXPECT_TRUE(readDecimalInput("1.25000000xyz", value));  // "1.25000000" only
    EXPECT_DOUBLE_EQ(value, 1.25);
    // Both commas count as points, and 1.2.3 is no number.
    EXPECT_FALSE(readDecimalInput("1,2,3", value));
    EXPECT_FALSE(readDecimalInput("", value));
}

TEST(NumberInput, WholeNumbersAreDigitsOnly) {
    int value = -1;
    EXPECT_TRUE(readWholeNumber("07", value));
    EXPECT_EQ(value, 7);
    for (const char* bad : {"", "XX", "-1", "1a", " 5", "1234567890"})
        EXPECT_FALSE(readWholeNumber(bad, value)) << bad;
}

}  // namespace
}  // namespace rz
