#pragma once
// The 46-byte record of one reported call, the unit of charge files ("*.GEB") and log files
// ("*.LOG", "RIREZOR.LOG"). In memory the fields are plain values; encode/decode give the exact
// byte image (integers little-endian, unused bytes zero).

#include <array>
#include <cstdint>
#include <string>

namespace rz {

class DosFile;

constexpr int CHARGE_RECORD_SIZE = 46;
constexpr int CHARGE_NUMBER_CAPACITY = 15;  // characters; the 16th byte is always 0
constexpr char CHARGE_MARKER = 'A';

/// The type letter of an entry. Files may hold other letters; they are kept as they are and
/// never pass the type filter.
enum class CallType : char {
    Outgoing = 'G',      // "Gehende"
    Incoming = 'K',      // "Kommende": incoming call without connection
    Connected = 'V',     // "Vermittelte": incoming call that was connected
    Memory = 'M',        // record from the memory extension of the PBX
    Compensation = 'A',  // compensation booking made by the program
};

/// Subscriber codes with a meaning of their own.
constexpr std::uint8_t SUBSCRIBER_OTHER = 5;  // any value outside 10..99 and 255, set at load
constexpr std::uint8_t SUBSCRIBER_AVA = 255;  // the PBX reported "AVA" instead of a number

struct ChargeEntry {
    char marker = CHARGE_MARKER;  // written by every writer, tested by no reader
    CallType callType = CallType::Outgoing;
    std::uint8_t subscriber = 0;
    // Date and time at which the connection ended. year: two PBX digits (0..99) or, for entries
    // made from the PC clock, calendar year - 1900; use fullYear() to compare or show it.
    std::uint8_t minute = 0;
    std::uint8_t hour = 0;
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint8_t year = 0;
    // Connection time, entries of type M only.
    std::uint8_t durationHours = 0;
    std::uint8_t durationMinutes = 0;
    std::uint8_t durationSeconds = 0;
    // The other party's number, at most 15 characters (CP437); empty = suppressed number.
    std::string number;
    std::uint16_t units = 0;
    std::uint32_t amountHundredths = 0;  // 24 bits in the file

    bool operator==(const ChargeEntry&) const = default;
};

/// The subscriber code an entry gets when it is loaded: the extensions 10..99 and 255 (AVA)
/// stay, every other value becomes SUBSCRIBER_OTHER.
std::uint8_t loadedSubscriber(std::uint8_t subscriber);

/// The amount in hundredths with its sign. A compensation booking may carry a negative
/// difference, stored as its low 24 bits; every other entry's amount is unsigned.
std::int32_t signedAmountHundredths(const ChargeEntry& entry);

using ChargeRecordBytes = std::array<std::uint8_t, CHARGE_RECORD_SIZE>;

/// The byte image of an entry. A number longer than 15 characters is cut to 15; an amount above
/// 24 bits keeps its low 24 bits.
ChargeRecordBytes encodeChargeEntry(const ChargeEntry& entry);

/// True when a writer of this system could have written the bytes: the marker, one of the five
/// type letters and the zero byte that ends a number of at most 15 characters. The other bytes
/// are not judged (the PBX maker's resident program may set unused ones); a text file under a
/// .LOG name has neither the letters in place nor a zero byte.
bool isWrittenChargeRecord(const ChargeRecordBytes& bytes);

/// The entry of a byte image; the number ends at the first zero byte (at most 15 characters).
ChargeEntry decodeChargeEntry(const ChargeRecordBytes& bytes);
/// The same into entry, from CHARGE_RECORD_SIZE bytes at bytes (reusing entry's storage).
void decodeChargeEntry(const std::uint8_t* bytes, ChargeEntry& entry);

/// Reads one record at the current position of file. Returns the I/O result code; a record cut
/// short by the end of the file gives IO_DISK_READ_ERROR and leaves entry unchanged.
[[nodiscard]] int readChargeEntry(DosFile& file, ChargeEntry& entry);

/// Writes one record at the current position of file; returns the I/O result code.
[[nodiscard]] int writeChargeEntry(DosFile& file, const ChargeEntry& entry);

}  // namespace rz
