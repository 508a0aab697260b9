#pragma once
// Removing the marked entries from the charge file: the rewrite without them and the reload of
// the store from the rewritten file. The quit menu asks first and shows the outcome.

#include <cstdint>
#include <vector>

#include "base/reporter.h"
#include "charges/entry_store.h"
#include "charges/subscriber_table.h"

namespace rz {

/// The charge file without its marked entries.
struct MarkedEntryRewrite {
    bool written = false;               // false: the error was reported, file and store unchanged
    std::vector<MarkState> keptStates;  // the states of the kept entries, in file order
    std::uint16_t keptNew = 0;          // kept entries of the last import
};

/// Writes the charge file anew without the marked entries (the records beyond the store's
/// capacity stay behind them). A write error is reported; the file is unchanged then.
[[nodiscard]] MarkedEntryRewrite writeWithoutMarkedEntries(Reporter& reporter,
                                                           const EntryStore& store);

/// After a written rewrite: loads the store from the file again, the kept entries with their
/// states and newCount counting the kept entries of the last import, and rebuilds the view.
[[nodiscard]] ChargeLoad reloadAfterRewrite(Reporter& reporter, EntryStore& store,
                                            SubscriberTable& subscribers,
                                            const MarkedEntryRewrite& rewrite,
                                            const EntryStoreHooks& hooks);

}  // namespace rz
