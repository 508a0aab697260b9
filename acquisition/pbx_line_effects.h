#pragma once
// One decided PBX line applied (acquisition/pbx_line_decision.h). The steps the program and the
// service share run here, in one order: a damaged line is kept in "RIREZOR.ERR" with the count
// of an ended minute (acquisition/damaged_lines.h), a charge line goes to the receive protocol
// (acquisition/receive_protocol.h), a charge or memory line gives its entry, and a sum, a notice
// or a memory header has its effect. What differs between the two is a PbxLineEffects: the
// program answers with its windows and "RIREZOR.LOG", the service with log lines and its spool.

#include <string>

#include "acquisition/damaged_lines.h"
#include "acquisition/pbx_line_decision.h"
#include "acquisition/receive_protocol.h"
#include "acquisition/waiter.h"
#include "base/reporter.h"
#include "charges/charge_entry.h"

namespace rz {

class PbxLineEffects {
  public:
    /// Where the shared steps report file errors and the count of damaged lines.
    virtual Reporter& reporter() = 0;
    /// The clocks of the damaged lines' minute and the waits of the receive protocol.
    virtual Waiter& waiter() = 0;
    /// The minute of counting damaged lines.
    virtual DamagedLines& damagedLines() = 0;
    /// The receive protocol as it stands for a charge line that has just come.
    virtual ReceiveProtocolContext receiveProtocol() = 0;
    /// A damaged line that is not merely counted: its own message (the first of its minute).
    virtual void showDamaged(const PbxLineDecision& decision) = 0;
    /// The entry of a charge or memory line, with the line as handled.
    virtual void entry(const ChargeEntry& entry, const std::string& line) = 0;
    virtual void subscriberSum(const std::string& line) = 0;
    virtual void pbxSum(const std::string& line) = 0;
    virtual void notice(const std::string& line) = 0;
    virtual void memoryHeader(const std::string& line) = 0;

  protected:
    ~PbxLineEffects() = default;
};

/// Applies decision: the damaged-line bookkeeping (showDamaged only for a line that is shown),
/// the receive protocol of a charge line, its entry or that of a memory line, then the effect
/// of its kind. A form feed, a report line and an unrecognised line have none of their own.
void applyPbxLine(const PbxLineDecision& decision, PbxLineEffects& effects);

}  // namespace rz
