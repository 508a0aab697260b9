#pragma once
// One PBX line from the serial driver to what is to be done with it, without a screen: the
// line is read with the reader of the configured firmware, then its kind, its repair and its
// fields are decided from the line and the state alone. applyPbxLine applies the result
// (acquisition/pbx_line_effects.h), for the program with its windows, for the screenless
// receiver with its spool.

#include <optional>
#include <string>

#include "acquisition/pbx_line_kinds.h"
#include "acquisition/serial_port.h"
#include "acquisition/waiter.h"
#include "charges/charge_entry.h"
#include "charges/subscriber_table.h"

namespace rz {

/// The byte with which a PBX of firmware 2 says that the PC is on its configuration port.
constexpr char CONFIG_PORT_SIGN = '\xE6';

struct PbxLineRead {
    std::string line;             // NUL filler at its start dropped, cut to PBX_LINE_CAPACITY
    bool configPortSign = false;  // the line was the one byte E6h (firmware 2); line is empty
};

/// Reads one line with the reader of firmwareVersion (1 readLine, 2 and later
/// readEscapedLine). Call it while dataAvailable; a failed read leaves serialErrorFlag set.
PbxLineRead readPbxLine(Waiter& waiter, SerialPort& serial, int firmwareVersion);

struct PbxLineDecision {
    PbxLineKind kind = PbxLineKind::Unrecognised;
    std::string received;   // as read: what "RIREZOR.ERR" keeps of a damaged line
    std::string line;       // as handled: a charge line aligned or repaired, "FF" filler removed
    bool repaired = false;  // the columns had slipped and were put right (message 220)
    std::optional<ParsedChargeLine> charge;  // G, K, V: entry, protocol texts, failed fields
    std::optional<ChargeEntry> memoryEntry;  // a line of a memory printout
    bool memoryTransferActive = false;       // the state after this line

    /// The entry for the receive log: the charge or memory entry; none for other kinds.
    std::optional<ChargeEntry> logEntry() const;
    /// Not understood, repaired or with fields that fail: kept in "RIREZOR.ERR"
    /// (acquisition/damaged_lines.h); the entry of a charge line is stored all the same.
    bool damaged() const;
};

/// What to do with a non-empty line, given whether a memory printout was expected.
PbxLineDecision decidePbxLine(std::string line, bool memoryTransferActive,
                              const SubscriberTable& subscribers);

}  // namespace rz
