/*
 * Unpacks single binary records of a reply frame into charge or caller entries. Both decoders
 * first ask recordStart whether the frame reaches record k, so a loop can count k up from 1 until
 * false comes back. The fields then come from fixed offsets, the year from the reference date and
 * the number from BCD nibbles. Nothing is kept between calls.
 */
#include "acquisition/memory_records.h"

#include "platform/little_endian.h"

namespace rz {

namespace {

constexpr int NUMBER_BYTES = 7;  // 14 BCD digits

// Nibbles are not checked: 42h gives 42, but FFh gives 15 * 10 + 15 = 165.
int bcdValue(std::uint8_t byte) {
    return (byte >> 4) * 10 + (byte & 0x0F);
}

char digit(int nibble) {
    return static_cast<char>('0' + nibble);
}

/// Where record k begins, or 0 when the frame does not reach it.
int recordStart(int k, const FrameBlock& block, int recordSize) {
    // Charge record 2 starts at 4 + 23 * 1 = 27 and counts as present from a frame length of 28
    // on. The header keeps each real start above 0, which frees 0 to mean "none".
    const int start = FRAME_HEADER_SIZE + recordSize * (k - 1);
    return block[0] > start ? start : 0;
}

}  // namespace

std::uint8_t recordYear(const ReferenceDate& reference, int month) {
    // With reference month 3 of year 124, a record of month 12 gets 123 and one of month 3 gets
    // 124.
    const int year =
        month > reference.referenceMonth ? reference.referenceYear - 1 : reference.referenceYear;
    return static_cast<std::uint8_t>(year);
}

bool decodeChargeRecord(int k, const FrameBlock& block, const ReferenceDate& reference,
                        ChargeEntry& entry) {
    const int b = recordStart(k, block, CHARGE_RECORD_BYTES);
    if (b == 0) return false;
    const std::uint8_t* r = block.data() + b;
    entry = ChargeEntry{};
    entry.marker = CHARGE_MARKER;
    entry.callType = CallType::Memory;
    entry.subscriber = static_cast<std::uint8_t>(bcdValue(r[6]));
    entry.minute = r[10];
    entry.hour = r[9];
    entry.day = r[8];
    entry.month = r[7];
    entry.year = recordYear(reference, entry.month);
    // Two bytes hold at most 65535 s, which is 18:12:15, so each part fits its byte; 3725 s gives
    // 1:02:05.
    const int seconds = readU16(r + 4);
    entry.durationHours = static_cast<std::uint8_t>(seconds / 3600);
    entry.durationMinutes = static_cast<std::uint8_t>(seconds % 3600 / 60);
    entry.durationSeconds = static_cast<std::uint8_t>(seconds % 60);
    // High nibble first; a nibble above 9 ends the number.
    for (int i = 0; i < NUMBER_BYTES * 2; ++i) {
        const std::uint8_t byte = r[11 + i / 2];
        const int nibble = i % 2 == 0 ? byte >> 4 : byte & 0x0F;
        if (nibble > 9) break;
        entry.number += digit(nibble);
    }
    entry.units = 0;
    entry.amountHundredths = readU24(r);
    return true;
}

bool decodeCallerRecord(int k, const FrameBlock& block, const ReferenceDate& reference,
                        CallerEntry& entry) {
    const int b = recordStart(k, block, CALLER_RECORD_BYTES);
    if (b == 0) return false;
    const std::uint8_t* r = block.data() + b;
    entry = CallerEntry{};
    const int subscriber = bcdValue(r[0]);
    // Two proper BCD digits end at 99, so a higher value comes from a nibble above 9 and is stored
    // as 255.
    entry.subscriber = subscriber > 99 ? 255 : static_cast<std::uint8_t>(subscriber);
    entry.month = r[1];
    entry.day = r[2];
    entry.hour = r[3];
    entry.minute = r[4];
    entry.year = recordYear(reference, entry.month);
    // A high nibble above 9 is only skipped; a low nibble above 9 ends the number.
    for (int i = 0; i < NUMBER_BYTES; ++i) {
        const std::uint8_t byte = r[5 + i];
        // The bytes F1h 23h 4Fh give "1234": the first F is passed over, the last one stops the
        // loop.
        if ((byte >> 4) <= 9) entry.callerNumber += digit(byte >> 4);
        if ((byte & 0x0F) > 9) break;
        entry.callerNumber += digit(byte & 0x0F);
    }
    return true;
}

}  // namespace rz
