/*
 * Streams the records of a charge file to a visitor. chargeFileEntries builds one reader and
 * returns a function that calls its visit; each visit opens the file anew, reads it block by
 * block, and decodes, completes and filters each record before passing it on. The record count,
 * the reading buffer and the number table stay in the reader between visits, so visits must not
 * overlap or nest.
 */
#include "reports/charge_file_entries.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "charges/charge_file.h"
#include "charges/cost_rules.h"
#include "charges/entry_filters.h"
#include "charges/filter_bounds.h"
#include "directory/number_lookup.h"
#include "platform/dos_file.h"
#include "reports/number_table.h"

namespace rz {

namespace {

// Records are read in blocks of this many and decoded where they lie.
constexpr int64_t RECORDS_PER_BLOCK = 8192;

struct ChargeFileReader {
    std::string name;
    LinkRule links;
    std::function<bool()> stopRequested;
    const ChargeFileFilter& filter;
    const CostSettings& costs;
    NumberMatcher matcher;
    // The directory entry of each number met so far: a file of years repeats its numbers.
    NumberTable<std::uint16_t> directoryIndexes;
    int64_t records = -1;             // taken at the first visit
    std::vector<std::uint8_t> block;  // whole records, read at once

    // A number is matched at its first appearance and the answer is kept, whatever it was, so
    // later records and later visits skip the search.
    std::uint16_t directoryIndex(const std::string& number) {
        bool inserted = false;
        NumberTable<std::uint16_t>::Slot& slot = directoryIndexes.find(number, inserted);
        if (inserted) slot.value = matcher.find(number);
        return slot.value;
    }

    int visit(const EntryVisitor& visitor) {
        DosFile file;
        if (const int opened = file.open(name, OpenMode::Read, links); opened != IO_OK)
            return opened;
        int result = IO_OK;
        if (records < 0) result = countChargeRecords(file, records);
        block.resize(RECORDS_PER_BLOCK * CHARGE_RECORD_SIZE);
        // One entry object serves all records of a visit, so a visitor that wants to keep an entry
        // has to copy it.
        StoredEntry entry;
        for (int64_t done = 0; result == IO_OK && done < records;) {
            // 20000 records, for example, are read as 8192, 8192 and 3616.
            const int64_t wanted = std::min(RECORDS_PER_BLOCK, records - done);
            size_t count = 0;
            result =
                file.read(block.data(), static_cast<size_t>(wanted) * CHARGE_RECORD_SIZE, count);
            if (result == IO_OK && count != static_cast<size_t>(wanted) * CHARGE_RECORD_SIZE)
                result = IO_DISK_READ_ERROR;  // the file was cut meanwhile
            // Whole records that did arrive are still shown before the error is returned; the
            // division drops one that was cut in the middle.
            const size_t got = count / CHARGE_RECORD_SIZE;
            for (size_t i = 0; i < got; ++i) {
                ChargeEntry& e = entry.record;
                decodeChargeEntry(block.data() + i * CHARGE_RECORD_SIZE, e);
                // The subscriber code is replaced before entryProject and the filters get the
                // entry, so they judge the code a load would give it.
                e.subscriber = loadedSubscriber(e.subscriber);
                entry.directoryIndex = directoryIndex(e.number);
                const int project = entryProject(entry, costs);
                if (passesDateTimeFilter(filter.filters, e) &&
                    passesTypeFilter(filter.filters, e) &&
                    passesSubscriberFilter(filter.filters, filter.groups, e, project))
                    visitor(entry);
            }
            done += wanted;
            // A stop requested during the last block still gives REPORT_STOPPED, while a read
            // error is kept.
            if (result == IO_OK && stopRequested && stopRequested()) result = REPORT_STOPPED;
        }
        // Reached on success, error and stop alike; an earlier failure takes precedence over the
        // result of closing.
        const int closed = file.close();
        return result != IO_OK ? result : closed;
    }
};

}  // namespace

ShownEntries chargeFileEntries(const std::string& chargeFile, const ChargeFileFilter& filter,
                               const CostSettings& costs, const SpeedDialDirectory& directory,
                               LinkRule links, std::function<bool()> stopRequested) {
    // Shared ownership lets copies of the returned function use the same reader, and with it the
    // same record count.
    auto reader = std::make_shared<ChargeFileReader>(ChargeFileReader{chargeFile,
                                                                      links,
                                                                      std::move(stopRequested),
                                                                      filter,
                                                                      costs,
                                                                      NumberMatcher(directory),
                                                                      {},
                                                                      -1,
                                                                      {}});
    return [reader](const EntryVisitor& visitor) { return reader->visit(visitor); };
}

}  // namespace rz
