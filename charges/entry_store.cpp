#include "charges/entry_store.h"

#include <algorithm>
#include <new>

#include "base/german_text.h"
#include "base/message_code.h"
#include "base/text_format.h"
#include "charges/charge_file.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"

namespace rz {

namespace {

// Message 33 comes once, with the record that fills more than 95% of the store.
constexpr int NEARLY_FULL_PERCENT = 95;

bool storeNearlyFull(int recordNumber) {
    return (recordNumber + 1) * 100 > NEARLY_FULL_PERCENT * MAX_ENTRIES;
}

bool firstNearlyFull(int recordNumber) {
    return storeNearlyFull(recordNumber) && !storeNearlyFull(recordNumber - 1);
}

std::string occupancyText(int count) {
    return fixedText(count * 100.0 / MAX_ENTRIES, 4, 1);
}

// Reserves room for MAX_ENTRIES, so entries never move while the store is used.
bool reserveEntries(EntryStore& store) {
    try {
        store.entries.reserve(MAX_ENTRIES);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// True when store holds the file of before and its first i entries hold before's first i records.
bool beginsWith(const EntryStore& store, const LoadedRecords& before, size_t i) {
    return before.chargeFileName == store.chargeFileName && i <= before.records.size() &&
           i <= store.entries.size() &&
           std::equal(before.records.begin(), before.records.begin() + static_cast<long>(i),
                      store.entries.begin(),
                      [](const ChargeEntry& a, const StoredEntry& b) { return a == b.record; });
}

}  // namespace

LoadedRecords loadedRecords(const EntryStore& store) {
    LoadedRecords loaded{store.chargeFileName, {}};
    loaded.records.reserve(store.entries.size());
    for (const StoredEntry& entry : store.entries) loaded.records.push_back(entry.record);
    return loaded;
}

bool onlyAppendedTo(const EntryStore& store, const LoadedRecords& before) {
    return beginsWith(store, before, before.records.size());
}

void releaseEntries(EntryStore& store) {
    store.entries.clear();
}

void emptyEntryStore(EntryStore& store) {
    releaseEntries(store);
    store.visible.clear();
    store.filteredSum = 0;
    store.newCount = 0;
    store.markAnchor = 0;
}

ChargeLoad loadChargeFile(Reporter& reporter, EntryStore& store, SubscriberTable& subscribers,
                          bool verbose, const EntryStoreHooks& hooks) {
    store.visible.clear();
    store.entries.clear();

    if (store.chargeFileName.empty() && hooks.chooseFile) {
        store.chargeFileName = hooks.chooseFile("*.GEB", CHARGE_FILE_ATTRIBUTES);
    }
    const std::string& name = store.chargeFileName;

    DosFile file;
    const int opened = file.open(name, OpenMode::Read);
    if (opened != IO_OK) {
        reporter.dosError(opened, name);
        reporter.message(MessageCode::FileNotFound);
        return ChargeLoad::NotOpened;
    }
    if (verbose) reporter.progressLine(cp437("Lese Einträge aus ") + name);

    int64_t records = 0;
    int result = countChargeRecords(file, records);
    // The whole capacity is taken at once; without it no entry can be held.
    const bool haveMemory = records == 0 || reserveEntries(store);
    if (!haveMemory) reporter.message(MessageCode::OutOfHeap);
    std::vector<MessageCode> heldBack;
    const std::string readText = cp437(" Datensätze gelesen aus ") + upperCaseGerman(name);
    for (int i = 1; haveMemory && result == IO_OK && i <= records && i <= MAX_ENTRIES; ++i) {
        StoredEntry stored;
        result = readChargeEntry(file, stored.record);
        if (result != IO_OK) break;
        stored.record.subscriber = loadedSubscriber(stored.record.subscriber);
        subscribers.codes[stored.record.subscriber].known = true;
        store.entries.push_back(std::move(stored));
        if (!firstNearlyFull(i) && i != MAX_ENTRIES) continue;
        const MessageCode warning =
            i == MAX_ENTRIES ? MessageCode::StoreFull : MessageCode::StoreNearlyFull;
        // The last load showed this warning already when it held the same records up to here.
        if (hooks.shownBefore && beginsWith(store, *hooks.shownBefore, static_cast<size_t>(i))) {
            heldBack.push_back(warning);
            continue;
        }
        // The count is shown whenever the screen can be seen: before a message and at the end.
        // Writing it for every record would only repaint the same line unseen.
        if (verbose) reporter.progressUpdate(std::to_string(i) + readText);
        reporter.message(warning);
    }
    // A call that only appended does not repeat what the user was told; a file that changed
    // otherwise is warned about as at the start.
    if (!heldBack.empty() && !onlyAppendedTo(store, *hooks.shownBefore))
        for (const MessageCode warning : heldBack) reporter.message(warning);
    if (verbose && !store.entries.empty())
        reporter.progressUpdate(std::to_string(store.entries.size()) + readText);
    if (result != IO_OK) {
        reporter.message(MessageCode::ForeignChargeFile);
        releaseEntries(store);
    }
    file.close();

    const int total = store.totalCount();
    if (verbose) {
        reporter.progressUpdate(std::to_string(total) + cp437(" Einträge gelesen (") +
                                occupancyText(total) + cp437("% Speicherbelegung)."));
        reporter.progressLine("");
    }
    if (store.newCount <= total) {
        for (int i = total - store.newCount; i < total; ++i)
            store.entries[i].markState = MarkState::New;
    }
    if (total > 0 && hooks.buildDirectoryIndex) hooks.buildDirectoryIndex(store);
    return ChargeLoad::Loaded;
}

}  // namespace rz
