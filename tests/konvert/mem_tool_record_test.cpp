/*
 * Checks convertRecord, which turns a 23-byte tool record and today's date into a log record. The
 * tests start from the fixture's default ToolCall, change the fields in question, pack it with
 * toolRecord and compare the whole result or chosen bytes of it. The date is needed because a tool
 * record holds a month and a day but no year.
 */
#include "konvert/mem_tool_record.h"

#include <gtest/gtest.h>

#include "tests/konvert/mem_tool_fixture.h"

namespace rz {
namespace {

// Day 10 lies before the fixture's day 17, so a record of the current month is later than today
// and must still keep this year: the month alone decides.
DateTime date(int year, int month) {
    DateTime d;
    d.year = year;
    d.month = month;
    d.day = 10;
    return d;
}

std::string text(const LogRecord& r, size_t offset, size_t size) {
    return std::string(reinterpret_cast<const char*>(r.data()) + offset, size);
}

TEST(ConvertRecord, GivesTheChargeEntryOfTypeMByteForByte) {
    ToolCall call;
    call.amountHundredths = 0x012345;
    call.seconds = 3725;  // 1 h 2 min 5 s
    const LogRecord expected = {
        0x41, 0x4D, 21,   0,   0,  0,  // marker "A", type "M", subscriber 21h -> 21
        38,   0,    14,   0,   17, 0,  // minute, hour, day
        5,    0,    125,  0,           // month, year 2025 - 1900
        1,    2,    5,    0,   0,  0,  // duration
        '0',  '1',  '2',  '3', 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // number
        0,    0,    0,    0,                                         // units, zero
        0x45, 0x23, 0x01, 0};                                        // amount bytes as they came
    EXPECT_EQ(convertRecord(toolRecord(call), date(2025, 6)), expected);
}

TEST(ConvertRecord, DecodesSubscriberAndDuration) {
    struct Case {
        uint8_t bcd;
        uint16_t seconds;
        std::array<uint8_t, 4> expected;  // subscriber, hours, minutes, seconds
    };
    // 65535 is the largest value of the 16-bit field: 18 h take 64800 s, and the 735 s left give
    // 12 min 15 s.
    for (const Case& c : {Case{0x21, 3725, {21, 1, 2, 5}}, Case{0x99, 0, {99, 0, 0, 0}},
                          Case{0x10, 59, {10, 0, 0, 59}}, Case{0x45, 65535, {45, 18, 12, 15}}}) {
        ToolCall call;
        call.subscriberBcd = c.bcd;
        call.seconds = c.seconds;
        const LogRecord r = convertRecord(toolRecord(call), date(2025, 6));
        EXPECT_EQ((std::array<uint8_t, 4>{r[2], r[16], r[17], r[18]}), c.expected)
            << "seconds " << c.seconds;
    }
}

TEST(ConvertRecord, RecordsFromMonthsAfterTodayBelongToTheYearBefore) {
    struct Case {
        int recordMonth, todayYear, todayMonth, storedYear;
    };
    // December seen from January 2025 is December 2024, stored as 124. The year 2000 gives 100, so
    // the byte does not wrap at the century.
    for (const Case& c : {Case{12, 2025, 1, 124}, Case{1, 2025, 1, 125}, Case{6, 2024, 6, 124},
                          Case{7, 2024, 6, 123}, Case{1, 2000, 12, 100}}) {
        ToolCall call;
        call.month = static_cast<uint8_t>(c.recordMonth);
        const LogRecord r = convertRecord(toolRecord(call), date(c.todayYear, c.todayMonth));
        EXPECT_EQ(r[14], c.storedYear) << c.recordMonth << " in " << c.todayMonth;
        EXPECT_EQ(r[12], c.recordMonth);
    }
}

TEST(ConvertRecord, NumberEndsAtTheFirstNibbleAboveNineAndHoldsAtMost15Digits) {
    struct Case {
        std::array<uint8_t, 8> bcd;
        std::string digits;
    };
    // The high nibble comes first. 0x3A ends the number after the 3, and the 45 behind it is not
    // picked up again. Sixteen digits lose their last one.
    for (const Case& c : {
             Case{{0x01, 0x23, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "0123"},
             Case{{0x12, 0x3A, 0x45, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "123"},
             Case{{0xF1, 0x23, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, ""},
             Case{{0x08, 0x91, 0x23, 0x45, 0x67, 0x89, 0x01, 0x23}, "089123456789012"},
             Case{{0x08, 0x91, 0x23, 0x45, 0x67, 0x89, 0x01, 0x2F}, "089123456789012"},
         }) {
        ToolCall call;
        call.number = c.bcd;
        const LogRecord r = convertRecord(toolRecord(call), date(2025, 6));
        // All 16 bytes are compared, so the zero padding counts too; 15 digits leave one zero.
        EXPECT_EQ(text(r, 22, 16), c.digits + std::string(16 - c.digits.size(), '\0'));
    }
}

}  // namespace
}  // namespace rz
