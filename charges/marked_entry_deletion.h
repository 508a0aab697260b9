#pragma once
// Removing the marked entries from the charge file, asked when the quit menu opens.

#include "charges/entry_store.h"
#include "charges/subscriber_table.h"
#include "ui/ui.h"

namespace rz {

/// Asks whether to delete the marked entries and, on yes, writes the charge file anew without
/// them (the records beyond the store's capacity stay behind them) and loads the store again.
/// When writing fails the file and the store are unchanged.
void deleteMarkedEntries(Ui& ui, EntryStore& store, SubscriberTable& subscribers,
                         const EntryStoreHooks& hooks);

}  // namespace rz
