/*
 * Picks the text that stands for an entry's number and offers it with or without blanks.
 */
#include "reports/charge_number_text.h"

#include "base/german_text.h"

namespace rz {
namespace {

constexpr std::string_view PRIVATE_NUMBER_TEXT = "[-- privat --]";
constexpr std::string_view COMPENSATION_TEXT = "[- Ausgleich -]";

}  // namespace

// The result may point into entry.number, so the entry must outlive it.
std::string_view chargeNumberText(const ChargeEntry& entry) {
    if (entry.callType == CallType::Compensation) return COMPENSATION_TEXT;
    if (entry.number.empty()) return PRIVATE_NUMBER_TEXT;
    return entry.number;
}

std::string exportNumberText(const ChargeEntry& entry) {
    return removeBlanks(chargeNumberText(entry));
}

}  // namespace rz
