#include "acquisition/pbx_line_effects.h"

#include <optional>

namespace rz {

void applyPbxLine(const PbxLineDecision& d, PbxLineEffects& effects) {
    // A repaired line or one with failed fields is damaged as one not understood: its entry is
    // stored all the same, but a stream of them must not hold reception in messages.
    if (d.damaged()) {
        Waiter& waiter = effects.waiter();
        if (keepDamagedLine(effects.reporter(), effects.damagedLines(), waiter.milliseconds(),
                            waiter.now(), d.received))
            effects.showDamaged(d);
    }
    if (d.charge)
        writeReceiveProtocol(effects.reporter(), effects.waiter(), effects.receiveProtocol(),
                             d.charge->protocol);
    if (const std::optional<ChargeEntry> entry = d.logEntry()) effects.entry(*entry, d.line);
    switch (d.kind) {
        case PbxLineKind::SubscriberSum:
            effects.subscriberSum(d.line);
            break;
        case PbxLineKind::PbxSum:
            effects.pbxSum(d.line);
            break;
        case PbxLineKind::Notice:
            effects.notice(d.line);
            break;
        case PbxLineKind::MemoryHeader:
            effects.memoryHeader(d.line);
            break;
        default:  // charge and memory lines gave their entry; the rest needs nothing
            break;
    }
}

}  // namespace rz
