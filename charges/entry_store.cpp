#include "charges/entry_store.h"

#include <new>

#include "charges/charge_file.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "ui/system_services.h"
#include "ui/text_format.h"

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

}  // namespace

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
    const std::string readText = cp437(" Datensätze gelesen aus ") + upperCaseGerman(name);
    for (int i = 1; haveMemory && result == IO_OK && i <= records && i <= MAX_ENTRIES; ++i) {
        StoredEntry stored;
        result = readChargeEntry(file, stored.record);
        if (result != IO_OK) break;
        stored.record.subscriber = loadedSubscriber(stored.record.subscriber);
        subscribers.codes[stored.record.subscriber].known = true;
        store.entries.push_back(std::move(stored));
        // The count is shown whenever the screen can be seen: before a message and at the end.
        // Writing it for every record would only repaint the same line unseen.
        const bool message = firstNearlyFull(i) || i == MAX_ENTRIES;
        if (verbose && message) reporter.progressUpdate(std::to_string(i) + readText);
        if (firstNearlyFull(i)) reporter.message(MessageCode::StoreNearlyFull);
        if (i == MAX_ENTRIES) reporter.message(MessageCode::StoreFull);
    }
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
