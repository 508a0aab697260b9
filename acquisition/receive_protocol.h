#pragma once
// The running protocol of received charge lines for other programs: one record per G, K or V
// line, appended to the dBase file "GEB-PROT.DBF" or to the semicolon-separated text file
// "GEB-PROT.TXT" in the current folder, as the receive protocol setting selects.
//
// The dBase file is written through ProtocolTable, which the program's dBase writer (reports/)
// implements; the text file is written here.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "acquisition/waiter.h"
#include "base/reporter.h"
#include "charges/real48.h"
#include "config/config_record.h"
#include "directory/speed_dial_directory.h"
#include "platform/date_time.h"

namespace rz {

inline constexpr const char* DBASE_PROTOCOL_NAME = "GEB-PROT.DBF";
inline constexpr const char* TEXT_PROTOCOL_NAME = "GEB-PROT.TXT";
inline constexpr const char* PRIVATE_NUMBER_TEXT = "[-- privat --]";
constexpr int PROTOCOL_OPEN_ATTEMPTS = 6;  // an open answered with 150 is tried this often
constexpr int PROTOCOL_RETRY_MS = 1000;
// Target names in both files and project names in the dBase file are cut to this length.
constexpr size_t PROTOCOL_NAME_LENGTH = 25;

/// The texts and values of one received charge line that the protocol records.
struct ReceivedChargeLine {
    char kind = 'G';
    std::uint8_t subscriber = 0;  // 0 for "AVA"
    std::string subscriberName;   // the short name, "-----" for "AVA"
    std::string timeText;         // columns 20-24 as received (hh:mm)
    std::string dateText;         // columns 10-17 as received (dd.mm.yy)
    bool dateExists = true;       // the date is a day of the calendar
    std::string number;           // the dialled number without blanks; empty when suppressed
    std::string numberText;       // number, or "[-- privat --]" when it is empty
    std::string unitsText;        // columns 46-50 as received, "0" for K and V
    std::string amountText;       // "dddd,dd" as received, "0,00" for K and V
    std::uint16_t units = 0;
    double amount = 0;  // hundredths / 100
};

/// Where the protocol finds a number in the directory.
struct ProtocolTarget {
    bool found = false;
    std::uint16_t index = 0;  // directory entry 1..400 when found
    std::string name;         // the entry's name without its final NUL, cut to 25 characters
    std::string projectName;  // the name of the entry's project; empty when it has none
    bool inSpeedDial() const { return found && index >= 1 && index <= PART_ONE_LAST; }
    /// The speed-dial code of an entry 1..200, else 0.
    int speedDialCode() const { return inSpeedDial() ? index + SPEED_DIAL_CODE_OFFSET : 0; }
};

ProtocolTarget protocolTarget(const SpeedDialDirectory& directory, const ConfigRecord& config,
                              std::string_view number);

/// One field of the dBase protocol file.
struct ProtocolField {
    const char* name;
    char type;
    std::uint8_t length;
    std::uint8_t decimals;
};

constexpr std::array<ProtocolField, 11> DBASE_PROTOCOL_FIELDS = {{
    {"TYP", 'C', 3, 0},
    {"TLN", 'N', 3, 0},
    {"NAME", 'C', 5, 0},
    {"ZEIT", 'C', 5, 0},
    {"DATUM", 'C', 10, 0},
    {"ZIEL", 'C', 25, 0},
    {"RUFNUMMER", 'C', 25, 0},
    {"EINHEITEN", 'N', 6, 0},
    {"RIREZOR", 'N', 8, 2},
    {"KWZ", 'N', 3, 0},
    {"PROJEKT", 'C', 30, 0},
}};

/// A dBase file the protocol appends to. Every operation returns 0 or an I/O result code.
/// The program's implementation forwards to the dBase writer (dbfOpen, dbfCreate,
/// dbfAppendBlank, dbfPutValue, dbfClose).
class ProtocolTable {
  public:
    virtual ~ProtocolTable() = default;
    /// Opens an existing file: 2 when there is none.
    virtual int open(const std::string& name) = 0;
    /// Creates the file with these fields, dated today; it is then open.
    virtual int create(const std::string& name, std::span<const ProtocolField> fields,
                       const DateTime& today) = 0;
    /// Appends a blank record, which the puts then fill.
    virtual int appendBlank() = 0;
    virtual int putText(std::string_view field, std::string_view text) = 0;
    virtual int putNumber(std::string_view field, const Real48& value) = 0;
    /// Writes what is pending, dates the header today and closes the file.
    virtual int close(const DateTime& today) = 0;
};

/// "Typ;Tln;Zeit;Datum;Name;Rufnummer.;TE;Betrag;KWZ;Projekt" with CR LF.
std::string textProtocolHeading();

/// The record line of the text protocol, with CR LF.
std::string textProtocolLine(const ReceivedChargeLine& line, const ProtocolTarget& target);

/// What writeReceiveProtocol needs of the program.
struct ReceiveProtocolContext {
    std::uint8_t receiveProtocol = PROTOCOL_OFF;  // 0 off, 1 dBase, 2 text
    const SpeedDialDirectory& directory;
    const ConfigRecord& config;           // projects and the project of every directory entry
    ProtocolTable* dbaseTable = nullptr;  // required for the dBase protocol
};

/// Appends the record of line to the protocol file the setting selects (nothing when it is
/// off). An open answered with 150 is tried again, one second apart, up to 6 times in all; a
/// missing file is created (the text file with its heading). The dBase file that cannot be
/// opened or created is skipped without a message; any other failure is shown with the
/// DOS-error window under the file's name. The record is then not logged; the caller stores
/// the entry all the same.
void writeReceiveProtocol(Reporter& reporter, Waiter& waiter, const ReceiveProtocolContext& context,
                          const ReceivedChargeLine& line);

}  // namespace rz
