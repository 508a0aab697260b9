// links: rz_acquisition
// Charge files and log files from outside (other programs, other versions, damaged disks):
// the readers of the record file, the load into the entry store with the display filters and
// costs, a rewrite read back, and the intake of the same bytes as a log file.
//
// Input: the bytes of the file.

#include <cstdint>
#include <string>
#include <vector>

#include "acquisition/ui_waiter.h"
#include "acquisition/log_intake.h"
#include "charges/charge_file.h"
#include "charges/cost_settings.h"
#include "charges/entry_store.h"
#include "charges/filter_bounds.h"
#include "charges/view.h"
#include "fuzz/fuzz_support.h"
#include "ui/ui_reporter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rz;
    fuzz::enterEmptyFolder();
    const std::string chargeName = "FUZZ.GEB";
    fuzz::writeFile(chargeName, data, size);
    const size_t records = size / CHARGE_RECORD_SIZE;

    std::vector<ChargeEntry> entries;
    fuzz::require(readChargeFile(chargeName, entries) == IO_OK, "a charge file reads");
    fuzz::require(entries.size() == records, "every complete record is read, no other");
    for (size_t i = 0; i < entries.size(); ++i) {
        const ChargeRecordBytes again = encodeChargeEntry(entries[i]);
        fuzz::require(decodeChargeEntry(again) == entries[i], "a read entry is written as it is");
    }

    fuzz::FuzzUi f(64);
    EntryStore store;
    store.chargeFileName = chargeName;
    SubscriberTable subscribers;
    fuzz::runHeadless([&] {
        UiReporter reporter(f.ui);
        if (loadChargeFile(reporter, store, subscribers, true, EntryStoreHooks{}) !=
            ChargeLoad::Loaded)
            return;
        FilterSettings filters;
        computeFilterBounds(filters);
        rebuildView(reporter, store, filters, SubscriberGroups{}, CostSettings{});
    });
    fuzz::require(store.totalCount() == store.entries.size() && store.entries.size() <= MAX_ENTRIES,
                  "the store holds at most its capacity");
    fuzz::require(store.visibleCount() <= store.totalCount(), "the visible list is part of the store");

    // The loaded records written anew (the ones beyond the store follow unchanged).
    std::vector<ChargeEntry> loaded;
    for (const StoredEntry& stored : store.entries) loaded.push_back(stored.record);
    if (rewriteLoadedRecords(chargeName, static_cast<int64_t>(loaded.size()), loaded) == IO_OK) {
        std::vector<ChargeEntry> reread;
        fuzz::require(readChargeFile(chargeName, reread) == IO_OK && reread.size() == records,
                      "a rewritten charge file keeps its record count");
    }

    // The same bytes as a log file, taken into a charge file with one entry.
    const std::string logName = "FREMD.LOG";
    fuzz::writeFile(logName, data, size);
    EntryStore target;
    target.chargeFileName = "ZIEL.GEB";
    fuzz::require(appendChargeEntries(target.chargeFileName, {ChargeEntry{}}) == IO_OK,
                  "the target charge file is written");
    LogIntakeState intake;
    const FileChooser chooser = [&](std::string_view, std::uint8_t) { return logName; };
    fuzz::runHeadless([&] {
        UiReporter reporter(f.ui);
        UiWaiter waiter(f.ui);
        (void)importLogFile(reporter, waiter, intake, target, false, chooser, logName);
    });
    std::vector<ChargeEntry> taken;
    fuzz::require(readChargeFile(target.chargeFileName, taken) == IO_OK, "the target reads");
    fuzz::require(fileExists(logName) ? taken.size() == 1 : taken.size() == 1 + records,
                  "a log file is taken whole or not at all");
    return 0;
}
