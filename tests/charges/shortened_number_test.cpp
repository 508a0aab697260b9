/*
 * Checks that shortenedNumber replaces the last n digits of a phone number by x, counting from the
 * end and passing over every other character.
 */
#include "charges/shortened_number.h"

#include <gtest/gtest.h>

namespace rz {
namespace {

TEST(ShortenedNumber, TheLastDigitsBecomeXAndEverythingElseStays) {
    // In "0711 23" with n = 3, the digits 3, 2 and the last 1 are replaced around the blank. Zero
    // or a negative n hides nothing.
    const struct {
        const char* number;
        int digits;
        const char* shown;
    } cases[] = {
        {"071112345", 0, "071112345"},
        {"071112345", 3, "071112xxx"},
        {"071112345", 1, "07111234x"},
        {"0711 23456", 3, "0711 23xxx"},  // blanks are no digits: they keep their place
        {"0711 23", 3, "071x xx"},
        {"0711 12 ", 3, "071x xx "},
        {"*31#4711", 4, "*31#xxxx"},
        {"12", 3, "xx"},  // fewer digits than n: every digit
        {"123", 3, "xxx"},
        {"071112345", 9, "xxxxxxxxx"},
        {"", 3, ""},
        {"[-- privat --]", 3, "[-- privat --]"},
        {"071112345", -1, "071112345"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shortenedNumber(c.number, c.digits), c.shown) << c.number << " " << c.digits;
}

}  // namespace
}  // namespace rz
