#pragma once
// Charge files for the tests: entry n is a distinct outgoing call, so a file of entries
// first..first+count-1 can be compared byte by byte.

#include <string>
#include <vector>

#include "charges/charge_entry.h"
#include "charges/entry_store.h"
#include "tests/support/headless_ui.h"

namespace rz {

inline ChargeEntry numberedEntry(int n) {
    ChargeEntry e;
    e.callType = CallType::Outgoing;
    e.subscriber = static_cast<std::uint8_t>(10 + n % 90);
    e.minute = static_cast<std::uint8_t>(n % 60);
    e.hour = 9;
    e.day = static_cast<std::uint8_t>(1 + n % 28);
    e.month = 3;
    e.year = 98;
    e.number = "0711" + std::to_string(n);
    e.units = static_cast<std::uint16_t>(n);
    e.amountHundredths = static_cast<std::uint32_t>(n * 12);
    return e;
}

inline std::string recordBytes(const ChargeEntry& e) {
    const ChargeRecordBytes b = encodeChargeEntry(e);
    return std::string(b.begin(), b.end());
}

/// The bytes of a file holding entries first..first+count-1.
inline std::string numberedFile(int first, int count) {
    std::string bytes;
    for (int i = first; i < first + count; ++i) bytes += recordBytes(numberedEntry(i));
    return bytes;
}

/// The first "[nn]" message number on screen ("[23]"), or "" when none is shown.
inline std::string messageOnScreen(const Ui& ui) {
    const std::string text = screenText(ui);
    for (size_t at = text.find('['); at != std::string::npos; at = text.find('[', at + 1)) {
        const size_t end = text.find(']', at);
        if (end == std::string::npos || end == at + 1) continue;
        const std::string inner = text.substr(at + 1, end - at - 1);
        if (inner.find_first_not_of("0123456789") == std::string::npos) return "[" + inner + "]";
    }
    return "";
}

/// Scripts one key for each message window expected, recording the message each one shows.
inline void answerMessages(HeadlessBackend& backend, const Ui& ui, int count,
                           std::vector<std::string>& shown) {
    for (int i = 0; i < count; ++i) {
        backend.inspect([&ui, &shown] { shown.push_back(messageOnScreen(ui)); });
        backend.type(" ");
    }
}

/// The view every test uses in place of the display filters: all entries visible.
inline void showAllEntries(Ui&, EntryStore& store) {
    store.visible.clear();
    for (int i = 0; i < store.totalCount(); ++i)
        store.visible.push_back(static_cast<std::uint16_t>(i));
}

}  // namespace rz
