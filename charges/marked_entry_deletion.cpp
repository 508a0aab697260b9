#include "charges/marked_entry_deletion.h"

#include <algorithm>

#include "charges/charge_file.h"

namespace rz {

MarkedEntryRewrite writeWithoutMarkedEntries(Reporter& reporter, const EntryStore& store) {
    MarkedEntryRewrite rewrite;
    std::vector<ChargeEntry> kept;
    const int total = store.totalCount();
    const int firstNew = store.newCount <= total ? total - store.newCount : total;
    for (int i = 0; i < total; ++i) {
        const StoredEntry& entry = store.entries[i];
        if (entry.markState == MarkState::Marked) continue;
        kept.push_back(entry.record);
        rewrite.keptStates.push_back(entry.markState);
        if (i >= firstNew) ++rewrite.keptNew;
    }
    const int written = rewriteLoadedRecords(store.chargeFileName, total, kept);
    rewrite.written = reporter.dosError(written, store.chargeFileName);
    return rewrite;
}

ChargeLoad reloadAfterRewrite(Reporter& reporter, EntryStore& store, SubscriberTable& subscribers,
                              const MarkedEntryRewrite& rewrite, const EntryStoreHooks& hooks) {
    // The list must not go on showing entries that the file no longer holds. newCount keeps
    // counting the surviving entries of the last import for later loads.
    store.newCount = rewrite.keptNew;
    releaseEntries(store);
    const ChargeLoad loaded = loadChargeFile(reporter, store, subscribers, false, hooks);
    if (loaded != ChargeLoad::Loaded) return loaded;
    // The reloaded store holds the kept entries first, in the same order: they keep their states.
    const size_t n = std::min(rewrite.keptStates.size(), store.entries.size());
    for (size_t i = 0; i < n; ++i) store.entries[i].markState = rewrite.keptStates[i];
    store.markAnchor = 0;
    if (hooks.rebuildView) hooks.rebuildView(store);
    return loaded;
}

}  // namespace rz
