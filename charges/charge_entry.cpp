/*
 * Converts a call entry to and from its fixed record image and moves single records through an
 * open file. Reading fills a byte array and decodes it, writing encodes into such an array first,
 * and both directions share the offsets below, so a field moves in one place. Decoding judges
 * nothing: unknown type letters and odd values pass through, and testing raw bytes or mapping
 * subscriber codes is left to separate functions.
 */
#include "charges/charge_entry.h"

#include <cstring>

#include "charges/subscriber_table.h"
#include "platform/dos_file.h"
#include "platform/little_endian.h"

namespace rz {

namespace {

// Byte offsets inside the record.
constexpr int AT_MARKER = 0;
constexpr int AT_CALL_TYPE = 1;
constexpr int AT_SUBSCRIBER = 2;
constexpr int AT_MINUTE = 6;
constexpr int AT_HOUR = 8;
constexpr int AT_DAY = 10;
constexpr int AT_MONTH = 12;
constexpr int AT_YEAR = 14;
constexpr int AT_DURATION_HOURS = 16;
constexpr int AT_DURATION_MINUTES = 17;
constexpr int AT_DURATION_SECONDS = 18;
// The number field spans bytes 22 to 37: 15 characters and the closing zero byte, directly before
// the units at 38.
constexpr int AT_NUMBER = 22;
constexpr int AT_UNITS = 38;
constexpr int AT_AMOUNT = 42;

}  // namespace

bool isWrittenChargeRecord(const ChargeRecordBytes& bytes) {
    if (bytes[AT_MARKER] != CHARGE_MARKER) return false;
    // A byte without an enumerator is still a valid CallType value, because the enum has char as
    // its fixed underlying type, so it lands in default.
    switch (static_cast<CallType>(bytes[AT_CALL_TYPE])) {
        case CallType::Outgoing:
        case CallType::Incoming:
        case CallType::Connected:
        case CallType::Memory:
        case CallType::Compensation:
            break;
        default:
            return false;
    }
    return bytes[AT_NUMBER + CHARGE_NUMBER_CAPACITY] == 0;
}

ChargeRecordBytes encodeChargeEntry(const ChargeEntry& entry) {
    // Zero-filling gives the unused bytes, the rest of a short number and its closing byte their
    // value; nothing below writes them.
    ChargeRecordBytes b{};
    b[AT_MARKER] = static_cast<std::uint8_t>(entry.marker);
    b[AT_CALL_TYPE] = static_cast<std::uint8_t>(entry.callType);
    b[AT_SUBSCRIBER] = entry.subscriber;
    b[AT_MINUTE] = entry.minute;
    b[AT_HOUR] = entry.hour;
    b[AT_DAY] = entry.day;
    b[AT_MONTH] = entry.month;
    b[AT_YEAR] = entry.year;
    b[AT_DURATION_HOURS] = entry.durationHours;
    b[AT_DURATION_MINUTES] = entry.durationMinutes;
    b[AT_DURATION_SECONDS] = entry.durationSeconds;
    // At most bytes 22 to 36 are written, so byte 37 stays zero. An embedded zero ends the number
    // here because decoding would stop there too.
    for (size_t i = 0; i < entry.number.size() && i < CHARGE_NUMBER_CAPACITY; ++i) {
        if (entry.number[i] == '\0') break;
        b[AT_NUMBER + i] = static_cast<std::uint8_t>(entry.number[i]);
    }
    writeU16(&b[AT_UNITS], entry.units);
    writeU24(&b[AT_AMOUNT], entry.amountHundredths);
    return b;
}

std::uint8_t loadedSubscriber(std::uint8_t subscriber) {
    const bool extension = subscriber >= FIRST_EXTENSION && subscriber <= LAST_EXTENSION;
    return extension || subscriber == SUBSCRIBER_AVA ? subscriber : SUBSCRIBER_OTHER;
}

std::int32_t signedAmountHundredths(const ChargeEntry& entry) {
    const auto amount = static_cast<std::int32_t>(entry.amountHundredths & 0xFFFFFF);
    // Extends the sign from bit 23: -150 is stored as 0xFFFF6A (16777066), and subtracting
    // 0x1000000 gives -150 again. For other types the same bits stay a large positive amount.
    if (entry.callType == CallType::Compensation && (amount & 0x800000)) return amount - 0x1000000;
    return amount;
}

void decodeChargeEntry(const std::uint8_t* b, ChargeEntry& e) {
    e.marker = static_cast<char>(b[AT_MARKER]);
    e.callType = static_cast<CallType>(b[AT_CALL_TYPE]);
    e.subscriber = b[AT_SUBSCRIBER];
    e.minute = b[AT_MINUTE];
    e.hour = b[AT_HOUR];
    e.day = b[AT_DAY];
    e.month = b[AT_MONTH];
    e.year = b[AT_YEAR];
    e.durationHours = b[AT_DURATION_HOURS];
    e.durationMinutes = b[AT_DURATION_MINUTES];
    e.durationSeconds = b[AT_DURATION_SECONDS];
    const auto* number = reinterpret_cast<const char*>(b + AT_NUMBER);
    // The length is bounded because the field of a foreign record may hold no zero byte.
    e.number.assign(number, strnlen(number, CHARGE_NUMBER_CAPACITY));
    e.units = readU16(&b[AT_UNITS]);
    e.amountHundredths = readU24(&b[AT_AMOUNT]);
}

ChargeEntry decodeChargeEntry(const ChargeRecordBytes& b) {
    ChargeEntry e;
    decodeChargeEntry(b.data(), e);
    return e;
}

int readChargeEntry(DosFile& file, ChargeEntry& entry) {
    ChargeRecordBytes bytes{};
    size_t count = 0;
    const int result = file.read(bytes.data(), bytes.size(), count);
    if (result != IO_OK) return result;
    if (count != bytes.size()) return IO_DISK_READ_ERROR;
    // Assigned only after a full record has arrived, so a failed read leaves the caller's entry as
    // it was.
    entry = decodeChargeEntry(bytes);
    return IO_OK;
}

int writeChargeEntry(DosFile& file, const ChargeEntry& entry) {
    const ChargeRecordBytes bytes = encodeChargeEntry(entry);
    return file.write(bytes.data(), bytes.size());
}

}  // namespace rz
