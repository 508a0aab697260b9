#include "konvert/mem_tool_record.h"

#include "platform/little_endian.h"

namespace rz {
namespace {

// Tool record layout.
constexpr size_t IN_AMOUNT = 0;      // 3 bytes, lowest first
constexpr size_t IN_SECONDS = 4;     // 2 bytes, little-endian
constexpr size_t IN_SUBSCRIBER = 6;  // two BCD digits
constexpr size_t IN_MONTH = 7;
constexpr size_t IN_DAY = 8;
constexpr size_t IN_HOUR = 9;
constexpr size_t IN_MINUTE = 10;
constexpr size_t IN_NUMBER = 11;  // packed BCD, high nibble first
constexpr size_t IN_NUMBER_BYTES = 8;

// Charge entry layout.
constexpr size_t OUT_MARKER = 0;
constexpr size_t OUT_CALL_TYPE = 1;
constexpr size_t OUT_SUBSCRIBER = 2;
constexpr size_t OUT_MINUTE = 6;
constexpr size_t OUT_HOUR = 8;
constexpr size_t OUT_DAY = 10;
constexpr size_t OUT_MONTH = 12;
constexpr size_t OUT_YEAR = 14;
constexpr size_t OUT_DURATION_HOURS = 16;
constexpr size_t OUT_DURATION_MINUTES = 17;
constexpr size_t OUT_DURATION_SECONDS = 18;
constexpr size_t OUT_NUMBER = 22;
constexpr size_t NUMBER_CAPACITY = 15;  // the 16th byte of the field always stays 0
constexpr size_t OUT_AMOUNT = 42;       // 3 bytes, lowest first

constexpr uint8_t CHARGE_MARKER_BYTE = 'A';
constexpr uint8_t CALL_TYPE_MEMORY = 'M';

// The n-th digit nibble of the packed number, high nibble first.
uint8_t numberNibble(const MemToolRecord& record, size_t n) {
    const uint8_t byte = record[IN_NUMBER + n / 2];
    return n % 2 == 0 ? static_cast<uint8_t>(byte >> 4) : static_cast<uint8_t>(byte & 0x0F);
}

}  // namespace

LogRecord convertRecord(const MemToolRecord& record, const DateTime& today) {
    static_assert(IN_NUMBER + IN_NUMBER_BYTES <= MEMTOOL_RECORD_SIZE);
    LogRecord out{};
    out[OUT_MARKER] = CHARGE_MARKER_BYTE;
    out[OUT_CALL_TYPE] = CALL_TYPE_MEMORY;

    const uint8_t bcd = record[IN_SUBSCRIBER];
    out[OUT_SUBSCRIBER] = static_cast<uint8_t>((bcd & 0x0F) + 10 * (bcd >> 4));

    out[OUT_MINUTE] = record[IN_MINUTE];
    out[OUT_HOUR] = record[IN_HOUR];
    out[OUT_DAY] = record[IN_DAY];
    out[OUT_MONTH] = record[IN_MONTH];
    int year = today.year - 1900;
    if (record[IN_MONTH] > today.month) --year;
    out[OUT_YEAR] = static_cast<uint8_t>(year);

    const uint16_t seconds = readU16(record.data() + IN_SECONDS);
    out[OUT_DURATION_HOURS] = static_cast<uint8_t>(seconds / 3600);
    out[OUT_DURATION_MINUTES] = static_cast<uint8_t>(seconds % 3600 / 60);
    out[OUT_DURATION_SECONDS] = static_cast<uint8_t>(seconds % 60);

    // The first nibble above 9 ends the number; the zero bytes behind it terminate the text.
    for (size_t n = 0; n < NUMBER_CAPACITY; ++n) {
        const uint8_t digit = numberNibble(record, n);
        if (digit > 9) break;
        out[OUT_NUMBER + n] = static_cast<uint8_t>('0' + digit);
    }

    for (size_t i = 0; i < 3; ++i) out[OUT_AMOUNT + i] = record[IN_AMOUNT + i];
    return out;
}

}  // namespace rz
