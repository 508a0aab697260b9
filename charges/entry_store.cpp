#include "charges/entry_store.h"

#include <cstdio>
#include <new>

#include "charges/charge_file.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "ui/error_catalog.h"
#include "ui/screen.h"
#include "ui/system_services.h"
#include "ui/text_format.h"
#include "ui/window.h"

namespace rz {

namespace {

constexpr int MESSAGE_FILE_NOT_FOUND = 4;
constexpr int MESSAGE_STORE_NEARLY_FULL = 33;
constexpr int MESSAGE_STORE_FULL = 34;
constexpr int MESSAGE_OUT_OF_MEMORY = 100;
constexpr int MESSAGE_FOREIGN_FILE = 221;
constexpr int FATAL_EXIT_CODE = 1;
// Message 33 comes after every record from the one that fills more than 95% of the store on.
constexpr int NEARLY_FULL_PERCENT = 95;

bool storeNearlyFull(int recordNumber) {
    return (recordNumber + 1) * 100 > NEARLY_FULL_PERCENT * MAX_ENTRIES;
}

bool isExtension(std::uint8_t subscriber) {
    return subscriber >= FIRST_EXTENSION && subscriber <= LAST_EXTENSION;
}

void rewriteCurrentLine(Ui& ui, std::string_view text) {
    gotoXY(ui.screen, 1, whereY(ui.screen));
    clearToEndOfLine(ui.screen);
    writeText(ui.screen, text);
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
    store.totalCount = 0;
}

void loadChargeFile(Ui& ui, EntryStore& store, SubscriberTable& subscribers, bool verbose,
                    const EntryStoreHooks& hooks) {
    store.visible.clear();
    store.visibleCount = 0;
    store.entries.clear();

    if (store.chargeFileName.empty() && hooks.chooseFile) {
        store.chargeFileName = hooks.chooseFile(ui, "*.GEB", CHARGE_FILE_ATTRIBUTES);
    }
    const std::string& name = store.chargeFileName;

    DosFile file;
    const int opened = file.open(name, OpenMode::Read);
    if (opened != IO_OK) {
        showDosError(ui, opened, name);
        showMessage(ui, MESSAGE_FILE_NOT_FOUND);
        closeUi(ui, FATAL_EXIT_CODE);
    }
    if (verbose) writeLine(ui.screen, cp437("Lese Einträge aus ") + name);

    int64_t records = 0;
    int result = countChargeRecords(file, records);
    // The whole capacity is taken at once; without it no entry can be held.
    const bool haveMemory = records == 0 || reserveEntries(store);
    if (!haveMemory) showMessage(ui, MESSAGE_OUT_OF_MEMORY);
    const std::string readText = cp437(" Datensätze gelesen aus ") + upperCaseGerman(name);
    for (int i = 1; haveMemory && result == IO_OK && i <= records && i <= MAX_ENTRIES; ++i) {
        StoredEntry stored;
        result = readChargeEntry(file, stored.record);
        if (result != IO_OK) break;
        if (!isExtension(stored.record.subscriber) && stored.record.subscriber != SUBSCRIBER_AVA)
            stored.record.subscriber = SUBSCRIBER_OTHER;
        subscribers.codes[stored.record.subscriber].known = true;
        store.entries.push_back(std::move(stored));
        // The count is shown whenever the screen can be seen: before a message and at the end.
        // Writing it for every record would only repaint the same line unseen.
        const bool message = storeNearlyFull(i) || i == MAX_ENTRIES;
        if (verbose && message) rewriteCurrentLine(ui, std::to_string(i) + readText);
        if (storeNearlyFull(i)) showMessage(ui, MESSAGE_STORE_NEARLY_FULL);
        if (i == MAX_ENTRIES) showMessage(ui, MESSAGE_STORE_FULL);
    }
    if (verbose && !store.entries.empty())
        rewriteCurrentLine(ui, std::to_string(store.entries.size()) + readText);
    if (result != IO_OK) {
        showMessage(ui, MESSAGE_FOREIGN_FILE);
        releaseEntries(store);
    }
    file.close();
    store.totalCount = static_cast<std::uint16_t>(store.entries.size());

    if (verbose) {
        rewriteCurrentLine(ui, std::to_string(store.totalCount) + cp437(" Einträge gelesen (") +
                                   occupancyText(store.totalCount) + cp437("% Speicherbelegung)."));
        writeLine(ui.screen, "");
    }
    if (store.newCount <= store.totalCount) {
        for (int i = store.totalCount - store.newCount; i < store.totalCount; ++i)
            store.entries[i].markState = MarkState::New;
    }
    if (store.totalCount > 0 && hooks.buildDirectoryIndex) hooks.buildDirectoryIndex(ui, store);
}

}  // namespace rz
