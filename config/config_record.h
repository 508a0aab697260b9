#pragma once
// The settings record that survives a restart: the whole content of "RIREZOR.DAT". In memory the
// fields are plain values; encode/decode give the exact 2715-byte image (integers little-endian,
// reals as Real48, texts as a length byte followed by their capacity in characters).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "charges/cost_settings.h"
#include "charges/real48.h"
#include "charges/shortened_number.h"
#include "charges/subscriber_table.h"

namespace rz {

constexpr int CONFIG_RECORD_SIZE = 2715;

constexpr int CURRENCY_CAPACITY = 2;
/// The euro in the currency field: its byte (platform/cp437.h) and a blank.
inline constexpr const char* EURO_SYMBOL = "\xD5 ";
/// The price of a unit in a new configuration, in euro: 0.06, the unit price German PBXs are
/// set to by default (the old telephone unit of 12 Pfennig, converted).
constexpr double NEW_UNIT_COST = 0.06;
constexpr int PROJECT_NAME_CAPACITY = 30;
constexpr int SPEED_DIAL_PROJECT_SLOTS = SPEED_DIAL_ENTRY_COUNT + 1;  // index 0 is never used
constexpr int CONFIG_SUBSCRIBERS = FACTOR_SUBSCRIBER_COUNT;  // subscriber codes 0..99 are stored

/// How reports arrive; the field keeps the byte as read.
enum ReceiveMode : std::uint8_t {
    RECEIVE_TSR = 0,  // log files of the resident program
    RECEIVE_COM1 = 1,
    RECEIVE_COM4 = 4,
    RECEIVE_OFFLINE = 5,
};

enum PbxModel : std::uint8_t {
    PBX_EURACOM = 0,
    PBX_MAXIMA = 1,
    PBX_INTEGRAL = 2,
    PBX_ISDN_200X = 3,
};

enum ReceiveProtocol : std::uint8_t {
    PROTOCOL_OFF = 0,  // "AUS"
    PROTOCOL_DBASE = 1,
    PROTOCOL_TEXT = 2,
};

struct ConfigProject {
    std::string name;  // CP437, at most 30 characters
    Real48 rate{};     // per unit

    bool operator==(const ConfigProject&) const = default;
};

struct ConfigSubscriber {
    std::uint8_t known = 0;
    std::string name;  // CP437, at most 5 characters

    bool operator==(const ConfigSubscriber&) const = default;
};

/// A value-initialised record is all zero, as the record is before a file is read into it.
/// Flags and enumerations keep the byte they were read with.
struct ConfigRecord {
    std::uint8_t reserved0 = 0;
    std::array<std::uint8_t, 2> reserved1{};
    std::uint8_t filterOutgoing = 0;
    std::uint8_t filterIncoming = 0;
    std::uint8_t filterTransferred = 0;
    std::uint8_t fromDateActive = 0;
    std::uint8_t fromDay = 0;
    std::uint8_t fromMonth = 0;
    std::uint8_t fromYear = 0;
    std::uint8_t mouseSensitivity = 0;  // mickeys per 8 pixels, 0 meaning 8
    std::uint8_t receivePort = 0;       // ReceiveMode
    std::uint8_t comIrq = 0;
    std::uint8_t reserved13 = 0;
    std::uint8_t videoHiRes = 0;
    std::uint8_t soundOn = 0;
    std::uint8_t colourListText = 0;
    std::uint8_t colourListBackground = 0;
    std::uint8_t colourHighlight = 0;
    std::uint8_t colourChooserText = 0;
    std::uint8_t colourChooserBackground = 0;
    std::uint8_t cpuFast = 0;
    std::uint8_t printerPort = 0;  // 1 LPT1, 2 LPT2, 3 the file "RIREZOR.PRN"
    std::uint8_t numberAssignment = 0;
    std::string currencySymbol;  // CP437, at most 2 characters
    Real48 unitCost{};
    std::uint8_t subscriberFilter = 0;
    // Member m: 1..100 subscriber m, 101..125 project m - 100, 0 an empty slot.
    std::array<std::array<std::uint8_t, GROUP_MEMBER_COUNT>, GROUP_COUNT> groupMembers{};
    std::uint8_t reserved58 = 0;
    std::uint8_t pbxModel = 0;  // PbxModel
    // "Rufnummern kürzen um n Ziffern": bills, their sheets, the overview print and the exports
    // write numbers without their last n digits (charges/shortened_number.h); 0 off, 1..9.
    std::uint8_t shortenDigits = 0;
    std::array<std::uint8_t, 20> reserved61{};
    std::array<std::uint8_t, 2> reserved81{};
    std::uint8_t printerPageLines = 0;
    std::array<ConfigProject, PROJECT_COUNT> projects{};  // project p at index p - 1
    std::array<std::uint8_t, SPEED_DIAL_PROJECT_SLOTS> speedDialProject{};
    std::array<ConfigSubscriber, CONFIG_SUBSCRIBERS> subscriberNames{};
    std::array<Real48, CONFIG_SUBSCRIBERS> subscriberFactors{};
    std::uint8_t firmwareVersion = 0;  // 1 or 2
    std::uint16_t baudRate = 0;
    std::uint8_t receiveProtocol = 0;  // ReceiveProtocol
    std::uint8_t checksum = 0;

    bool operator==(const ConfigRecord&) const = default;
};

using ConfigRecordBytes = std::array<std::uint8_t, CONFIG_RECORD_SIZE>;

/// The byte image of a record, its checksum byte as it stands in the record. Texts longer than
/// their capacity are cut; the bytes behind a text are zero.
ConfigRecordBytes encodeConfigRecord(const ConfigRecord& record);

/// The record of a byte image. A length byte above the capacity counts as the capacity; a
/// shortenDigits byte above MAX_SHORTENED_DIGITS counts as 0 (off).
ConfigRecord decodeConfigRecord(const ConfigRecordBytes& bytes);

/// The byte that makes the sum of all bytes 0 modulo 256 when it stands in the checksum byte
/// (the checksum byte itself is not counted).
std::uint8_t configChecksum(const ConfigRecordBytes& bytes);

/// True when all bytes, the checksum byte included, sum to 0 modulo 256.
bool configChecksumValid(const ConfigRecordBytes& bytes);

/// Subscribers 0..99 as the subscriber table has them before any configuration is loaded.
std::array<ConfigSubscriber, CONFIG_SUBSCRIBERS> defaultSubscriberNames();

/// "Projekt " followed by p in decimal.
std::string defaultProjectName(int project);

/// The record of a first start: every field at its default, the checksum not yet computed.
ConfigRecord defaultConfigRecord();

/// Brings a record read from an older, shorter file of n bytes up to date (the bytes behind n
/// are zero; shortenDigits becomes 0, as the older versions had no such setting). Returns true
/// when the firmware and speed fields were missing, so that the caller shows the hint to check
/// them.
bool upgradeShortRecord(ConfigRecord& record, std::size_t n);

}  // namespace rz
