/*
 * Checks how charge and caller records are decoded from a reply of the memory extension, without a
 * link or a port. The record builders lay out the raw bytes, block puts them behind the frame's
 * leading bytes, and the decoders pick a record by its number, counted from 1. The reference date
 * supplies the year, which the records do not carry. The frame's length byte decides which records
 * exist, so the tests set it by hand, sometimes shorter than the data.
 */
#include "acquisition/memory_records.h"

#include <gtest/gtest.h>

#include <vector>

namespace rz {
namespace {

using Bytes = std::vector<std::uint8_t>;

const ReferenceDate MARCH_1997{97, 3};

// The data starts at index 4, and bytes 2 and 3 stay zero. The length is not derived from the
// data: 27 is the 4 leading bytes and one charge record of 23 bytes, 21 the same with one caller
// record of 17.
FrameBlock block(std::uint8_t length, std::uint8_t type, const Bytes& data) {
    FrameBlock b{};
    b[0] = length;
    b[1] = type;
    std::copy(data.begin(), data.end(), b.begin() + 4);
    return b;
}

// Multi-byte values have their low byte first: 56 34 12 gives 123456h, and 8D 0E gives 0E8Dh,
// which is 3725 seconds or 1:02:05. The number starts at the twelfth byte, two digits to a byte,
// and the rest of the record is filled with EE.
Bytes chargeRecord(std::uint8_t subscriberBcd, std::uint8_t month, const Bytes& number) {
    Bytes r = {0x56,          0x34,  0x12, 0xEE,  // amount 123456h, a byte not used
               0x8D,          0x0E,               // 3725 s
               subscriberBcd, month, 28,   23,   59};
    r.insert(r.end(), number.begin(), number.end());
    r.resize(CHARGE_RECORD_BYTES, 0xEE);
    return r;
}

TEST(ChargeRecords, TheFieldsOfARecord) {
    const FrameBlock b =
        block(27, REPLY_CHARGE_DATA, chargeRecord(0x47, 2, {0x08, 0x91, 0x23, 0x4F}));
    ChargeEntry e;
    ASSERT_TRUE(decodeChargeRecord(1, b, MARCH_1997, e));
    ChargeEntry expected;
    expected.marker = 'A';
    expected.callType = CallType::Memory;
    expected.subscriber = 47;
    expected.month = 2;
    expected.day = 28;
    expected.hour = 23;
    expected.minute = 59;
    expected.year = 97;
    expected.durationHours = 1;
    expected.durationMinutes = 2;
    expected.durationSeconds = 5;
    expected.number = "0891234";
    expected.units = 0;
    expected.amountHundredths = 0x123456;
    EXPECT_EQ(e, expected);
}

// The high nibble is read before the low one, and the first nibble above 9 ends the number. So F1
// 23 gives no digit at all, and 98 A7 gives 98 because the A stops the reading before the 7.
TEST(ChargeRecords, NumberDigits) {
    struct Case {
        Bytes number;
        const char* digits;
    } cases[] = {
        {{0x12, 0x3F}, "123"},
        {{0xF1, 0x23}, ""},
        {{0x01, 0x23, 0x45, 0x67, 0x89, 0x01, 0x23}, "01234567890123"},  // 14 digits at most
        {{0x98, 0xA7}, "98"},
    };
    for (const Case& c : cases) {
        ChargeEntry e;
        ASSERT_TRUE(decodeChargeRecord(
            1, block(27, REPLY_CHARGE_DATA, chargeRecord(0x21, 1, c.number)), MARCH_1997, e));
        EXPECT_EQ(e.number, c.digits);
    }
}

// A record holds only the month. Against March 1997, months 3 and 1 stay in 97, while 11 is later
// than 3 and becomes 96.
TEST(ChargeRecords, AMonthAfterTheReferenceMonthBelongsToTheYearBefore) {
    for (const auto& [month, year] : {std::pair{3, 97}, std::pair{11, 96}, std::pair{1, 97}}) {
        ChargeEntry e;
        decodeChargeRecord(1, block(27, REPLY_CHARGE_DATA, chargeRecord(0x21, month, {0xFF})),
                           MARCH_1997, e);
        EXPECT_EQ(e.year, year) << month;
    }
    // Years count from 1900 and go on past 99, so the step back from 125 gives 124.
    ChargeEntry e;
    decodeChargeRecord(1, block(27, REPLY_CHARGE_DATA, chargeRecord(0x21, 12, {0xFF})),
                       ReferenceDate{125, 1}, e);
    EXPECT_EQ(e.year, 124);  // December 2024, fetched in January 2025
}

TEST(ChargeRecords, AReplyOfLength50HoldsRecordsOneAndTwo) {
    Bytes data = chargeRecord(0x11, 1, {0x1F});
    const Bytes second = chargeRecord(0x22, 2, {0x2F});
    data.insert(data.end(), second.begin(), second.end());
    // This byte lands at index 50, just past a frame of length 50. Decoding that ignored the
    // length would report subscriber 33 here.
    data.push_back(0x33);  // behind the frame: where record 3 would begin
    const FrameBlock b = block(50, REPLY_CHARGE_DATA, data);
    ChargeEntry e;
    ASSERT_TRUE(decodeChargeRecord(1, b, MARCH_1997, e));
    EXPECT_EQ(e.subscriber, 11);
    EXPECT_EQ(e.number, "1");
    ASSERT_TRUE(decodeChargeRecord(2, b, MARCH_1997, e));
    EXPECT_EQ(e.subscriber, 22);
    EXPECT_EQ(e.number, "2");
    EXPECT_FALSE(decodeChargeRecord(3, b, MARCH_1997, e));
    EXPECT_EQ(e.subscriber, 22);  // untouched
    // Length 4 covers the leading bytes alone, so not even record 1 exists.
    EXPECT_FALSE(decodeChargeRecord(1, block(4, REPLY_CHARGE_DATA, {}), MARCH_1997, e));
}

// After the subscriber and the month come day 7, hour 9 and minute 5; the number starts at the
// sixth byte.
Bytes callerRecord(std::uint8_t subscriber, std::uint8_t month, const Bytes& number) {
    Bytes r = {subscriber, month, 7, 9, 5};
    r.insert(r.end(), number.begin(), number.end());
    r.resize(CALLER_RECORD_BYTES, 0xEE);
    return r;
}

TEST(CallerRecords, TheFieldsOfARecord) {
    const FrameBlock b =
        block(21, REPLY_CALLER_DATA, callerRecord(0x32, 11, {0x03, 0x04, 0x56, 0x7F}));
    CallerEntry e;
    ASSERT_TRUE(decodeCallerRecord(1, b, MARCH_1997, e));
    // The entry lists the day before the month, the record the other way round. Month 11 lies
    // after March, hence year 96.
    EXPECT_EQ(e, (CallerEntry{32, 7, 11, 96, 9, 5, "0304567"}));
}

// The byte is read as two decimal digits. A5 fails on its high nibble and 9A on its low one, and
// both give 255, while 99 is still valid.
TEST(CallerRecords, SubscribersAboveNinetyNineAre255) {
    for (const auto& [byte, subscriber] :
         {std::pair{0xA5, 255}, std::pair{0x99, 99}, std::pair{0x9A, 255}, std::pair{0x05, 5}}) {
        CallerEntry e;
        decodeCallerRecord(1, block(21, REPLY_CALLER_DATA, callerRecord(byte, 1, {0xFF})),
                           MARCH_1997, e);
        EXPECT_EQ(e.subscriber, subscriber) << byte;
    }
}

// Unlike in charge records, a high nibble above 9 does not end the number; a low one does, as the
// F in 3F shows.
TEST(CallerRecords, NumberDigits) {
    struct Case {
        Bytes number;
        const char* digits;
    } cases[] = {
        {{0x12, 0x3F}, "123"},
        {{0xF1, 0x23, 0x4F}, "1234"},  // a high nibble above 9 is skipped
        {{0xFF}, ""},                  // not transmitted
        {{0x01, 0x23, 0x45, 0x67, 0x89, 0x01, 0x23}, "01234567890123"},
    };
    for (const Case& c : cases) {
        CallerEntry e;
        decodeCallerRecord(1, block(21, REPLY_CALLER_DATA, callerRecord(0x21, 1, c.number)),
                           MARCH_1997, e);
        EXPECT_EQ(e.callerNumber, c.digits);
    }
}

TEST(CallerRecords, FiveRecordsFitAFrame) {
    Bytes data;
    for (std::uint8_t k = 1; k <= 5; ++k) {
        // Adding k to 10h gives the two-digit form of 10 + k only while k stays below 10.
        const Bytes r = callerRecord(static_cast<std::uint8_t>(0x10 + k), 1, {0xFF});
        data.insert(data.end(), r.begin(), r.end());
    }
    const FrameBlock b = block(89, REPLY_CALLER_DATA, data);
    CallerEntry e;
    for (int k = 1; k <= 5; ++k) {
        ASSERT_TRUE(decodeCallerRecord(k, b, MARCH_1997, e));
        EXPECT_EQ(e.subscriber, 10 + k);
    }
    // Length 72 is 4 + 4 * 17, room for four records. The fifth is refused although its bytes are
    // in the block.
    EXPECT_FALSE(decodeCallerRecord(5, block(72, REPLY_CALLER_DATA, data), MARCH_1997, e));
}

}  // namespace
}  // namespace rz
