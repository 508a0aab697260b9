/*
 * Checks the conversion between a ChargeEntry and its fixed byte record in both directions, and
 * the reading of stored years. One sample entry and its hand-written bytes serve as the reference,
 * and single bytes are changed to test the edge cases.
 */
#include "charges/charge_entry.h"

#include <gtest/gtest.h>

#include "charges/full_year.h"

namespace rz {
namespace {

// Outgoing call of subscriber 21 on 14.02.98 at 17:05, 12 units, 1.45, to a 15-digit number.
ChargeEntry sampleEntry() {
    ChargeEntry e;
    e.callType = CallType::Outgoing;
    e.subscriber = 21;
    e.minute = 5;
    e.hour = 17;
    e.day = 14;
    e.month = 2;
    e.year = 98;
    e.number = "012345678901234";
    // The bytes of units and amount all differ, so a wrong byte order shows: 0x1234 is stored as
    // 0x34, 0x12.
    e.units = 0x1234;
    e.amountHundredths = 0xABCDEF;
    return e;
}

// The type letter is byte 1, the subscriber byte 2, the number bytes 22 to 37 with its closing
// zero, units start at 38 and the amount at 42.
const ChargeRecordBytes SAMPLE_BYTES = {
    'A', 'G', 21,  0,   0,   0, 5,    0,    17,  0,   14,   0,    2,    0,   98,  0,
    0,   0,   0,   0,   0,   0, '0',  '1',  '2', '3', '4',  '5',  '6',  '7', '8', '9',
    '0', '1', '2', '3', '4', 0, 0x34, 0x12, 0,   0,   0xEF, 0xCD, 0xAB, 0};

TEST(ChargeEntry, WritesTheExactByteImage) {
    EXPECT_EQ(encodeChargeEntry(sampleEntry()), SAMPLE_BYTES);
}

TEST(ChargeEntry, ReadsTheExactByteImage) {
    EXPECT_EQ(decodeChargeEntry(SAMPLE_BYTES), sampleEntry());
}

TEST(ChargeEntry, MemoryRecordCarriesItsDuration) {
    ChargeEntry e;
    e.callType = CallType::Memory;
    e.subscriber = 255;
    e.year = 125;
    e.durationHours = 1;
    e.durationMinutes = 2;
    e.durationSeconds = 3;
    const ChargeRecordBytes b = encodeChargeEntry(e);
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(b[2], 255);
    EXPECT_EQ(b[14], 125);
    EXPECT_EQ(b[16], 1);
    EXPECT_EQ(b[17], 2);
    EXPECT_EQ(b[18], 3);
    EXPECT_EQ(decodeChargeEntry(b), e);
}

TEST(ChargeEntry, NumberIsCutToFifteenCharactersAndEndsAtTheFirstZero) {
    ChargeEntry e = sampleEntry();
    e.number = "0123456789ABCDEFGH";
    ChargeRecordBytes b = encodeChargeEntry(e);
    // The field has 16 bytes from 22 on. The 15th character, 'E', lands in byte 36, and byte 37
    // stays zero.
    EXPECT_EQ(b[36], 'E');
    EXPECT_EQ(b[37], 0);
    EXPECT_EQ(decodeChargeEntry(b).number, "0123456789ABCDE");

    // Byte 25 is the fourth character, which leaves "012".
    b[25] = 0;  // bytes behind the first zero are not part of the number
    EXPECT_EQ(decodeChargeEntry(b).number, "012");
}

TEST(ChargeEntry, SuppressedNumberIsEmpty) {
    ChargeEntry e = sampleEntry();
    e.number.clear();
    const ChargeRecordBytes b = encodeChargeEntry(e);
    // The whole field must be zero, not just its first byte.
    for (int i = 22; i < 38; ++i) EXPECT_EQ(b[i], 0) << i;
    EXPECT_EQ(decodeChargeEntry(b).number, "");
}

TEST(ChargeEntry, UnknownTypeLettersAreKept) {
    ChargeRecordBytes b = SAMPLE_BYTES;
    b[1] = 'X';
    EXPECT_EQ(static_cast<char>(decodeChargeEntry(b).callType), 'X');
    EXPECT_EQ(encodeChargeEntry(decodeChargeEntry(b))[1], 'X');
}

TEST(FullYear, TwoDigitAndClockYearsMeetOnOneScale) {
    // Stored years below 80 count from 2000, the others from 1900: 79 gives 2079, 80 gives 1980
    // and 125 gives 2025.
    const struct {
        int stored;
        int year;
    } cases[] = {{0, 2000},  {5, 2005},   {79, 2079},  {80, 1980}, {98, 1998},
                 {99, 1999}, {100, 2000}, {105, 2005}, {125, 2025}};
    for (const auto& c : cases) EXPECT_EQ(fullYear(c.stored), c.year) << c.stored;
}

}  // namespace
}  // namespace rz
