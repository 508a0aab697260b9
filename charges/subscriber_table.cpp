/*
 * Supplies the starting names and known flags of the subscriber codes and replaces single names
 * later. Groups and projects start as known; the flag of another code is set when loadChargeFile
 * reads a record of that subscriber.
 */
#include "charges/subscriber_table.h"

#include "charges/charge_entry.h"

namespace rz {

std::string initialSubscriberName(int code) {
    if (code >= 1 && code <= GROUP_COUNT) return "Gr" + std::to_string(code);
    if (code == SUBSCRIBER_OTHER) return "iS0";
    if (code == SUBSCRIBER_AVA) return "-----";
    const int project = code - PROJECT_CODE_BASE;
    if (project >= 1 && project <= PROJECT_COUNT) {
        return (project < 10 ? "P0" : "P") + std::to_string(project);
    }
    std::string digits = std::to_string(code);
    // Pads to three characters, so 45 becomes " 45". The code must not need more than three, since
    // the unsigned subtraction would wrap.
    return std::string(3 - digits.size(), ' ') + digits;
}

std::array<SubscriberCode, SUBSCRIBER_CODE_COUNT> initialSubscriberCodes() {
    std::array<SubscriberCode, SUBSCRIBER_CODE_COUNT> codes;
    for (int code = 0; code < SUBSCRIBER_CODE_COUNT; ++code) {
        const int project = code - PROJECT_CODE_BASE;
        codes[code].known =
            (code >= 1 && code <= GROUP_COUNT) || (project >= 1 && project <= PROJECT_COUNT);
        codes[code].name = initialSubscriberName(code);
    }
    return codes;
}

void setSubscriberName(SubscriberTable& table, int code, std::string_view name) {
    // Longer names are cut to the capacity, shorter ones stay unpadded. The code is not
    // range-checked, so the caller must pass a valid index.
    table.codes[code].name = std::string(name.substr(0, SUBSCRIBER_NAME_CAPACITY));
}

}  // namespace rz
