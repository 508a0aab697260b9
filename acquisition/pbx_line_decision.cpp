/*
 * Reads one PBX line with the reader that suits the firmware and turns it into a decision. The
 * decision runs in a fixed order: classify, try a repair if that fails, then align or strip the
 * line and parse its fields. The only state carried from line to line is memoryTransferActive,
 * which the caller passes in and takes back from the result.
 */
#include "acquisition/pbx_line_decision.h"

namespace rz {

namespace {
constexpr int FIRST_ESCAPED_FIRMWARE = 2;
}

PbxLineRead readPbxLine(Waiter& waiter, SerialPort& serial, int firmwareVersion) {
    const bool escaped = firmwareVersion >= FIRST_ESCAPED_FIRMWARE;
    PbxLineRead read;
    read.line = escaped ? readEscapedLine(waiter, serial) : readLine(waiter, serial);
    if (read.line.size() > PBX_LINE_CAPACITY) read.line.resize(PBX_LINE_CAPACITY);
    if (escaped && read.line == std::string(1, CONFIG_PORT_SIGN)) {
        read.line.clear();
        read.configPortSign = true;
    }
    // A line of nothing but NULs becomes empty, because find_first_not_of then returns npos and
    // erase takes everything.
    read.line.erase(0, read.line.find_first_not_of('\0'));  // filler after the previous line end
    return read;
}

std::optional<ChargeEntry> PbxLineDecision::logEntry() const {
    if (charge) return charge->entry;
    return memoryEntry;
}

bool PbxLineDecision::damaged() const {
    return repaired || (charge && charge->fieldFailed) || kind == PbxLineKind::Unrecognised;
}

PbxLineDecision decidePbxLine(std::string line, bool memoryTransferActive,
                              const SubscriberTable& subscribers) {
    PbxLineDecision d;
    // Copied before repair, alignment or stripping change line, so the text as received survives.
    d.received = line;
    d.memoryTransferActive = memoryTransferActive;
    d.kind = classifyPbxLine(line, memoryTransferActive);
    if (d.kind == PbxLineKind::Unrecognised) {
        // When no repair is found, line is left as it was and the kind stays Unrecognised.
        if (const std::optional<PbxLineKind> kind = repairPbxLine(line)) {
            d.kind = *kind;
            d.repaired = true;
        }
    }
    switch (d.kind) {
        case PbxLineKind::ChargeG:
        case PbxLineKind::ChargeK:
        case PbxLineKind::ChargeV:
            // parseChargeLine reads fixed columns, so the line has to be aligned first.
            alignChargeLine(line);
            d.charge = parseChargeLine(line, subscribers);
            break;
        case PbxLineKind::MemoryLine:
            stripMemoryLineFiller(line);
            d.memoryEntry = parseMemoryLine(line);
            break;
        case PbxLineKind::MemoryHeader:
            d.memoryTransferActive = true;
            break;
        case PbxLineKind::SubscriberSum:
        case PbxLineKind::PbxSum:
        case PbxLineKind::ReportLine:
        case PbxLineKind::Notice:
            // These kinds end a memory printout; charge lines, form feeds and unrecognised lines
            // leave the state as passed in.
            d.memoryTransferActive = false;
            break;
        case PbxLineKind::FormFeed:
        case PbxLineKind::Unrecognised:
            break;
    }
    d.line = std::move(line);
    return d;
}

}  // namespace rz
