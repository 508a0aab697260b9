#include "base/text_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace rz {
namespace {

// value as a six-byte real of the files may hold it: off by up to 2^-40 of itself.
double stored(double value) {
    return value * (1 - std::ldexp(1.0, -40));
}

TEST(TextFormat, HalfACentRoundsUpAwayFromZeroOnTheDecimalValue) {
    struct Case {
        double value;
        int width, decimals;
        const char* text;
    };
    const Case cases[] = {
        {1.45 * 0.5, 0, 2, "0.73"},  // 0.72499… as a double
        {1 * 0.125, 0, 2, "0.13"},   // an exact tie
        {3 * 0.125, 0, 2, "0.38"},
        {2.675, 0, 2, "2.68"},  // 2.67499… as a double
        {1234.565, 7, 2, "1234.57"},
        {145 * stored(1.1) / 100, 0, 2, "1.60"},  // 1.595 through a six-byte factor
        {12 * stored(0.121), 7, 2, "   1.45"},    // 1.452 stays 1.45
        {0.724999, 0, 2, "0.72"},                 // below the half stays below
        {0.0049, 5, 2, " 0.00"},
        {-0.125, 0, 2, "-0.13"},
        {-1.0, 6, 2, " -1.00"},
        {-0.001, 0, 2, "0.00"},  // no "-0.00"
        {0.0, 8, 2, "    0.00"},
        {99999.995, 8, 2, "100000.00"},  // widens its field
        {0.25, 4, 1, " 0.3"},
        {0.1205, 0, 3, "0.121"},
        {2.5, 0, 0, "3"},
        {-2.5, 3, 0, " -3"},
        {1e12 + 0.5, 0, 2, "1000000000000.50"},  // beyond the snap: the binary value as it is
        {std::numeric_limits<double>::infinity(), 5, 2, "  inf"},
        {-std::numeric_limits<double>::infinity(), 0, 2, "-inf"},
        {std::nan(""), 4, 2, " nan"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixedText(c.value, c.width, c.decimals), c.text) << c.value;
    EXPECT_EQ(amountText(1.45 * 0.5, 7), "   0.73");
}

TEST(TextFormat, WholeNumbersRoundTheSameWay) {
    EXPECT_EQ(scaledHalfAway(1.21 / stored(0.121), 0), 10.0);  // 9.99999… as doubles
    EXPECT_EQ(scaledHalfAway(0.06 / stored(0.121), 0), 0.0);
    EXPECT_EQ(scaledHalfAway(21 / 100.0 / 0.14, 0), 2.0);  // 1.49999… as doubles
    EXPECT_EQ(scaledHalfAway(0.0599 / 0.12, 0), 0.0);
    EXPECT_EQ(scaledHalfAway(-0.5, 0), -1.0);
}

TEST(TextFormat, PlacesBeyondNineGiveNineAndFewerThanNoneGiveNone) {
    // A count of places may come from a file (a dBase field's decimals byte).
    EXPECT_EQ(fixedText(1.5, 0, 9), "1.500000000");
    EXPECT_EQ(fixedText(1.5, 0, 10), "1.500000000");
    EXPECT_EQ(fixedText(-1234.5, 16, 255), " -1234.500000000");
    EXPECT_EQ(fixedText(2.5, 0, -1), "3");
    EXPECT_EQ(fixedText(2.5, 3, -200), "  3");
    EXPECT_EQ(scaledHalfAway(0.25, 255), 250000000.0);
    EXPECT_EQ(scaledHalfAway(2.5, -1), 3.0);
}

TEST(TextFormat, AlignmentDatesAndTimes) {
    EXPECT_EQ(rightAligned("DM", 3), " DM");
    EXPECT_EQ(rightAligned("Sehr langer Name", 4), "Sehr langer Name");
    EXPECT_EQ(rightAligned("", 2), "  ");
    EXPECT_EQ(zeroPadded(5, 2), "05");
    EXPECT_EQ(zeroPadded(123, 2), "123");
    EXPECT_EQ(dateText(5, 3, 1998), "5.3.1998");
    EXPECT_EQ(timeText(9, 5), "9:05");
    EXPECT_EQ(timeText(23, 59), "23:59");
    EXPECT_EQ(paddedDateText(5, 3, 2026), "05.03.2026");
    EXPECT_EQ(paddedDateText(31, 12, 1999), "31.12.1999");
    EXPECT_EQ(shortDateText(5, 3, 98), " 5. 3.98");
    EXPECT_EQ(shortDateText(31, 12, 0), "31.12. 0");
    EXPECT_EQ(shortDateText(255, 1, 1998), "255. 1.1998");
    EXPECT_EQ(connectionTimeText(1, 5, 7), "1:05:07");
    EXPECT_EQ(connectionTimeText(12, 0, 59), "12:00:59");
}

}  // namespace
}  // namespace rz
