#include "reports/charge_file_entries.h"

#include <unordered_map>

#include "charges/charge_file.h"
#include "charges/cost_rules.h"
#include "charges/entry_filters.h"
#include "charges/filter_bounds.h"
#include "directory/number_lookup.h"
#include "platform/dos_file.h"

namespace rz {

namespace {

struct ChargeFileReader {
    std::string name;
    const ChargeFileFilter& filter;
    const CostSettings& costs;
    NumberMatcher matcher;
    // The directory entry of each number met so far: a file of years repeats its numbers.
    std::unordered_map<std::string, std::uint16_t> directoryIndexes;
    int64_t records = -1;  // taken at the first visit

    std::uint16_t directoryIndex(const std::string& number) {
        const auto [it, inserted] = directoryIndexes.try_emplace(number, 0);
        if (inserted) it->second = matcher.find(number);
        return it->second;
    }

    int visit(const EntryVisitor& visitor) {
        DosFile file;
        if (const int opened = file.open(name, OpenMode::Read); opened != IO_OK) return opened;
        int result = IO_OK;
        if (records < 0) result = countChargeRecords(file, records);
        StoredEntry entry;
        for (int64_t i = 0; result == IO_OK && i < records; ++i) {
            result = readChargeEntry(file, entry.record);
            if (result != IO_OK) break;
            ChargeEntry& e = entry.record;
            e.subscriber = loadedSubscriber(e.subscriber);
            entry.directoryIndex = directoryIndex(e.number);
            const int project = entryProject(entry, costs);
            if (passesDateTimeFilter(filter.filters, e) && passesTypeFilter(filter.filters, e) &&
                passesSubscriberFilter(filter.filters, filter.groups, e, project))
                visitor(entry);
        }
        const int closed = file.close();
        return result != IO_OK ? result : closed;
    }
};

}  // namespace

ShownEntries chargeFileEntries(const std::string& chargeFile, const ChargeFileFilter& filter,
                               const CostSettings& costs, const SpeedDialDirectory& directory) {
    auto reader = std::make_shared<ChargeFileReader>(
        ChargeFileReader{chargeFile, filter, costs, NumberMatcher(directory), {}});
    return [reader](const EntryVisitor& visitor) { return reader->visit(visitor); };
}

}  // namespace rz
