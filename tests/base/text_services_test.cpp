/*
 * Checks small text and clock helpers, chiefly at and past the limits of their input. Strings with
 * umlauts pass through cp437 on both sides of the comparison, so upperCaseGerman is tested on code
 * page bytes and not on UTF-8. The tests share no state and compare each result with a written-out
 * value.
 */
#include <gtest/gtest.h>

#include "base/german_text.h"
#include "base/hex_text.h"
#include "base/seconds_of_year.h"
#include "base/text_format.h"
#include "platform/cp437.h"
#include "tests/support/date_time_at.h"

namespace rz {
namespace {

TEST(SystemServices, UpperCaseGerman) {
    EXPECT_EQ(upperCaseGerman(cp437("abc xyz äöü ÄÖÜ ß é 1?")), cp437("ABC XYZ ÄÖÜ ÄÖÜ ß é 1?"));
    // The result is cut at 255 characters: 300 letters go in, 255 come out.
    EXPECT_EQ(upperCaseGerman(std::string(300, 'a')), std::string(255, 'A'));
}

TEST(SystemServices, SecondsOfYearCountsTheFirstDayAsWhole) {
    constexpr uint32_t DAY = 86400;
    struct Case {
        DateTime t;
        uint32_t seconds;
    };
    // 29 February 2024 is day 31 + 29 = 60, so 12:34:56 on it gives 5184000 + 45296 = 5229296.
    for (const Case c : {
             Case{dateTimeAt(2000, 1, 1), DAY},
             // January and February count 60 days when year mod 4 = 0, else 59; then the day.
             Case{dateTimeAt(2024, 3, 1), (60 + 1) * DAY},
             Case{dateTimeAt(2023, 3, 1), (59 + 1) * DAY},
             Case{dateTimeAt(2100, 3, 1), (60 + 1) * DAY},  // the rule is year mod 4 alone
             Case{dateTimeAt(2023, 12, 31, 23, 59, 59), 365 * DAY + 86399},
             Case{dateTimeAt(2024, 2, 29, 12, 34, 56), 60 * DAY + (12 * 60 + 34) * 60 + 56},
         }) {
        EXPECT_EQ(secondsOfYear(c.t), c.seconds) << c.t.year << "-" << c.t.month << "-" << c.t.day;
    }
}

TEST(SystemServices, TextFunctions) {
    EXPECT_EQ(todayText(dateTimeAt(2024, 3, 5)), "05.03.2024");
    EXPECT_EQ(todayText(dateTimeAt(1999, 12, 31)), "31.12.1999");
    EXPECT_EQ(intText(7, 3), "  7");
    EXPECT_EQ(intText(7, 0), "7");
    EXPECT_EQ(intText(12345, 3), "12345");
    // The low 16 bits alone are written: 65541 - 65536 = 5.
    EXPECT_EQ(intText(65536 + 5, 0), "5");
    EXPECT_EQ(intText(25, 0), "25");
    EXPECT_EQ(hexByte(0x1AB), "AB");
    EXPECT_EQ(hexByte(5), "05");
    EXPECT_EQ(hexWord(0xAB), "00AB");
    EXPECT_EQ(hexWord(0x12F45), "2F45");
    EXPECT_EQ(removeBlanks(" 0 89 / 12 "), "089/12");
}

}  // namespace
}  // namespace rz
