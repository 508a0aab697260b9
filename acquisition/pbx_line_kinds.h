#pragma once
// The lines the PBX prints on its printer port, one at a time and without any port: which kind
// a line is, the repair of a charge line whose columns slipped, and the fields of charge lines
// (G, K, V) and of the lines of a memory printout (M). Columns are 1-based, as the PBX prints
// them; a column beyond the end of a line reads as missing, never as a crash.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "acquisition/receive_protocol.h"
#include "charges/charge_entry.h"
#include "charges/subscriber_table.h"

namespace rz {

/// A line is a CountedString of this capacity: longer lines are cut.
constexpr size_t PBX_LINE_CAPACITY = 255;

enum class PbxLineKind {
    Unrecognised,
    ChargeG,        // "Gehende Verbindung"
    ChargeK,        // "Kommender Ruf (ohne Verbindung)"
    ChargeV,        // "Vermittelter Ruf (mit Verbindung)"
    SubscriberSum,  // "Tln " ...: the PBX's own sum of one subscriber
    PbxSum,         // "Anlagen " ...: the PBX's own sum of all subscribers
    FormFeed,
    ReportLine,    // "  Tln ", "a/b=", "Landeske", "RWS-Zeit": parts of a configuration printout
    Notice,        // "Achtung !" ...
    MemoryHeader,  // " Dauer " after the first column: a memory printout begins
    MemoryLine,
};

/// The kind by the tests of the line grammar, in their order, a later test that holds replacing
/// the result of an earlier one (a line beginning with "Tln " is a subscriber sum even with a
/// "K" in column 2). A line beginning with a blank is a memory line only while a memory printout
/// is expected and nothing else matched. Unrecognised lines may still be repaired.
PbxLineKind classifyPbxLine(std::string_view line, bool memoryTransferActive);

/// Repairs an unrecognised line in place when its first "|" lies in columns 3..7 (blanks are
/// put in front until it is in column 8, and a missing kind letter is guessed) or in column 9
/// (the first character is dropped, and column 2 must then hold G, K or V). Returns the kind of
/// the repaired line, or nothing (line unchanged) when it cannot be repaired.
std::optional<PbxLineKind> repairPbxLine(std::string& line);

/// Puts one blank in front of a charge line whose first character is not a blank, so that its
/// kind letter is in column 2.
void alignChargeLine(std::string& line);

struct ParsedChargeLine {
    ChargeEntry entry;            // all fields 0 except those the line gives; marker 'A'
    ReceivedChargeLine protocol;  // the texts of the same line for the receive protocol
    bool fieldFailed = false;     // a field did not convert (message 260); stored as 0
};

/// The fields of an aligned G, K or V line (kind letter in column 2): subscriber in columns
/// 4-6 ("AVA" = 255), date 10-17, time 20-24, number 28-42 (blanks dropped, at most 15
/// characters), and for G lines only the units 46-50 (-1 counts 0) and the amount 55-58 plus
/// 60-61 in hundredths. A field that does not convert, or whose value does not fit the record
/// (a negative amount, units beyond 16 bits, a subscriber, date or time beyond a byte), is 0
/// and sets fieldFailed. subscribers gives the short name for the protocol.
ParsedChargeLine parseChargeLine(std::string_view line, const SubscriberTable& subscribers);

/// Drops the characters "FF" when the line has them in columns 2-3.
void stripMemoryLineFiller(std::string& line);

/// The entry of a memory-printout line (type M): subscriber 2-3, date 7-14, time 17-21,
/// duration 25-32, number 45-59, units 63-67, amount 72-75 plus 77-78. Fields that do not
/// convert are 0.
ChargeEntry parseMemoryLine(std::string_view line);

/// The decimal value of columns first..last (1-based, inclusive) of line, leading blanks
/// skipped, an optional sign; nothing when the text is empty (also when the line ends before
/// first), has any other character or leaves 32 bits. A line that ends inside the columns gives
/// the value of the characters it has.
std::optional<std::int32_t> columnValue(std::string_view line, int first, int last);

/// Columns first..last of line (shorter, or empty, where the line ends earlier).
std::string_view columns(std::string_view line, int first, int last);

}  // namespace rz
