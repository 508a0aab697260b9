#pragma once
// The PBX's own charge sums, printed when a telephone dials "#81nn" (one subscriber) or "#83"
// (the whole PBX). A subscriber's sum is compared with the program's own figures and, when
// those are smaller, made up by a compensation entry (type A) that goes the way of every
// received entry, through "RIREZOR.LOG".

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "acquisition/log_intake.h"
#include "charges/charge_entry.h"
#include "charges/entry_store.h"
#include "charges/subscriber_table.h"
#include "platform/date_time.h"
#include "ui/ui.h"

namespace rz {

/// What a line beginning with "Tln " holds: the subscriber in columns 5-6 (two blanks mean
/// subscriber 0), the units in columns 14-20, and the amount in hundredths, which stands in
/// columns 29-36 once the line's first comma is removed. A field that cannot be read is empty.
struct SubscriberSumLine {
    std::optional<std::uint8_t> subscriber;  // 0..99
    std::optional<std::int32_t> units;
    std::optional<std::int32_t> amountHundredths;
};

SubscriberSumLine readSubscriberSumLine(std::string_view line);

struct OwnSums {
    std::uint16_t units = 0;  // 16 bits, as the records count units
    std::int32_t amountHundredths = 0;
};

/// The sums of units and amounts of the visible entries of subscriber, of every type
/// (earlier compensation entries included).
OwnSums ownSums(const EntryStore& store, std::uint8_t subscriber);

/// True when the program's figures fall short of the PBX's in units (16-bit) or amount.
bool compensationNeeded(const OwnSums& own, std::int32_t pbxUnits, std::int32_t pbxAmount);

/// The compensation entry of subscriber at the time now: type A, 15 blanks as number, the
/// differences as units (16 bits) and amount (low 24 bits); year is now's year - 1900.
ChargeEntry buildCompensationEntry(std::uint8_t subscriber, std::uint16_t unitsDiff,
                                   std::int32_t amountDiff, const DateTime& now);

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
