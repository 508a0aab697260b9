/*
 * Checks the readers of typed dates and times, whose optional result is empty when a part is
 * missing, malformed or out of range. Each test walks a table of texts, compares validity first
 * and looks at the parts of accepted texts alone. Blanks around a part are skipped, while a blank
 * between two digits of one part refuses the text.
 */
#include "base/typed_date.h"

#include <gtest/gtest.h>

namespace rz {
namespace {

TEST(TypedDate, PartsAndRanges) {
    struct Case {
        const char* text;
        bool valid;
        int day, month, year;
    } cases[] = {
        {"1.2.98", true, 1, 2, 98},     {"01.02.98", true, 1, 2, 98},
        {"01.02.1998", true, 1, 2, 19},  // only two characters of the year count
        {"31.12.99", true, 31, 12, 99}, {"1.3.5", true, 1, 3, 5},
        {"0.2.98", false, 0, 0, 0},     {"32.1.98", false, 0, 0, 0},
        {"1.0.98", false, 0, 0, 0},     {"1.13.98", false, 0, 0, 0},
        {"1.2.", false, 0, 0, 0},       {"1.2", false, 0, 0, 0},
        {"1298", false, 0, 0, 0},       {"a.2.98", false, 0, 0, 0},
        {"1.2.9x", false, 0, 0, 0},     {".2.98", false, 0, 0, 0},
        {"DD.MM.JJ", false, 0, 0, 0},   {" 1.2.98 ", true, 1, 2, 98},
        {" 1. 2. 98", true, 1, 2, 98},  // the two characters of the year follow its blanks
        {"1 .2.98", true, 1, 2, 98},    {"1 1.2.98", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto date = readTypedDate(c.text);
        // A mismatch has to end the test here, because the lines below dereference the optional.
        ASSERT_EQ(date.has_value(), c.valid) << c.text;
        if (!c.valid) continue;
        EXPECT_EQ(date->day, c.day) << c.text;
        EXPECT_EQ(date->month, c.month) << c.text;
        EXPECT_EQ(date->year, c.year) << c.text;
    }
}

// Unlike a day or month, an hour or minute may be 0. A single digit counts as units, so "0:5" is
// minute 5 and not 50.
TEST(TypedTime, PartsAndRanges) {
    struct Case {
        const char* text;
        bool valid;
        int hour, minute;
    } cases[] = {
        {"08:00", true, 8, 0},    {"0:5", true, 0, 5},     {"23:59", true, 23, 59},
        {"17:301", true, 17, 30},  // the minutes are the two characters after ":"
        {"24:00", false, 0, 0},   {"12:60", false, 0, 0},  {"12", false, 0, 0},
        {":30", false, 0, 0},     {"12:", false, 0, 0},    {"HH:MM", false, 0, 0},
        {" 8: 05", true, 8, 5},   {"8 8:00", false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto time = readTypedTime(c.text);
        ASSERT_EQ(time.has_value(), c.valid) << c.text;
        if (!c.valid) continue;
        EXPECT_EQ(time->hour, c.hour) << c.text;
        EXPECT_EQ(time->minute, c.minute) << c.text;
    }
}

}  // namespace
}  // namespace rz
