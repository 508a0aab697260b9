#pragma once
// The PBX's printer-port output, line by line, in the program: processPbxLine reads one line
// and has it decided (acquisition/pbx_line_decision.h, without a screen), then applies the
// result with applyPbxLine (acquisition/pbx_line_effects.h) and the program's windows. Charge
// lines and the lines of a memory printout become entries of "RIREZOR.LOG"
// (appendToReceiveLog), sum lines are compared with the program's own figures, notices are
// shown, a line of no known kind is repaired when its columns merely slipped, and damaged lines
// (not understood, repaired, or with fields that fail) are kept in "RIREZOR.ERR" and shown once
// a minute (acquisition/damaged_lines.h).

#include <functional>
#include <string>
#include <string_view>

#include "acquisition/damaged_lines.h"
#include "acquisition/log_intake.h"
#include "acquisition/pbx_line_decision.h"
#include "acquisition/receive_flags.h"
#include "acquisition/receive_protocol.h"
#include "acquisition/serial_port.h"
#include "charges/entry_store.h"
#include "charges/subscriber_table.h"
#include "config/config_record.h"
#include "directory/speed_dial_directory.h"
#include "ui/ui.h"

namespace rz {

/// The printer echo puts this in front of every line.
inline constexpr const char* ECHO_INDENT = "    ";

struct PbxLineState {
    std::string lastPbxLine;            // the line processed last; stays after the call
    bool memoryTransferActive = false;  // a memory printout is coming in (its header was seen)
    DamagedLines damaged;               // the minute of counting damaged lines
    /// Takes the entries waiting in the receive log into the store (the main program's new-data
    /// intake); a sum line runs it before the own figures are summed. May be empty.
    std::function<void()> takeWaitingData;
};

/// Prints text on the configured printer as one job: opens the printer output (a printer that
/// is not ready is shown under "Printer" and nothing is printed), writes text, closes it.
using PrinterEcho = std::function<void(Ui&, std::string_view text)>;

/// What processPbxLine works with, handed over by the main program.
struct PbxLineContext {
    Ui& ui;
    SerialPort& serial;
    PbxLineState& state;
    ReceiveFlags& receive;       // parallelPrint; connectedToPrinterPort, cleared by the
                                 // configuration port's sign
    const ConfigRecord& config;  // firmware, receive protocol, currency, projects
    EntryStore& store;           // the visible entries for the sums; the current charge file
    const SubscriberTable& subscribers;
    const SpeedDialDirectory& directory;
    LogIntakeState& intake;
    ProtocolTable* dbaseProtocol = nullptr;  // the dBase writer for "GEB-PROT.DBF"
    PrinterEcho printEcho;                   // required while receive.parallelPrint is set
};

/// Reads and handles one line; call it while dataAvailable. A serial error left by the last
/// read is shown first (message 7) and nothing is read then.
///
/// A memory header that empties the current charge file also empties the store, so that the
/// list no longer shows what is gone from the disk; the caller redraws.
void processPbxLine(PbxLineContext& context);

/// The count of damaged lines of a minute that has ended (message 42), once; the main program
/// looks for it also while the PBX is silent.
void showCountedDamagedLines(PbxLineContext& context);

}  // namespace rz
