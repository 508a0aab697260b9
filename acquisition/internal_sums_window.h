#pragma once
// The windows of the PBX's own charge sums: a subscriber's sum is compared with the program's
// own figures and, when those are smaller, made up by a compensation entry that goes the way of
// every received entry, through "RIREZOR.LOG".

#include <functional>
#include <string_view>

#include "acquisition/internal_sums.h"
#include "acquisition/log_intake.h"
#include "charges/entry_store.h"
#include "charges/subscriber_table.h"
#include "ui/ui.h"

namespace rz {

/// What the comparison needs of the program.
struct InternalSumsContext {
    const EntryStore& store;
    const SubscriberTable& subscribers;
    std::string_view currencySymbol;
    LogIntakeState& intake;
    /// Takes calls still waiting in the receive log into the store (may be empty): a sum line
    /// can come in the same burst as the calls it counts.
    std::function<void()> takeWaitingData;
};

/// The window "Interne Gebührensumme für einzelnen Teilnehmer" for a line beginning with
/// "Tln ": first the waiting calls are taken into the store, then the PBX's line, the program's
/// figures and, when they are smaller, the question for a compensation entry, which is then
/// appended to "RIREZOR.LOG" (appendToReceiveLog). An entry that cannot be written stays pending
/// there and is shown with the DOS-error window.
void showSubscriberSum(Ui& ui, InternalSumsContext& context, std::string_view line);

/// The window "Interne Gebührensumme der Anlage" with the line, for a key or 15 seconds.
void showPbxSum(Ui& ui, std::string_view line);

}  // namespace rz
