/*
 * Looks up the number of each stored charge entry in the directory and keeps the result with the
 * entry.
 */
#include "directory/directory_index.h"

#include "directory/number_lookup.h"

namespace rz {

void buildDirectoryIndex(Reporter& reporter, const SpeedDialDirectory& directory, EntryStore& store,
                         bool cpuFast) {
    const int count = store.totalCount();
    const bool progress = !cpuFast && count > INDEX_PROGRESS_THRESHOLD;
    if (progress) {
        reporter.progressLine("");
        reporter.progressLine("Einen Moment bitte...");
    }
    // Built once for all entries. It points into the directory's number strings, so the directory
    // must not change while the loop runs.
    const NumberMatcher matcher(directory);
    for (int i = 0; i < count; ++i) {
        StoredEntry& entry = store.entries[i];
        const std::string_view number =
            std::string_view(entry.record.number).substr(0, CHARGE_NUMBER_CAPACITY);
        entry.directoryIndex = matcher.find(number);
        if (progress) reporter.progressMark('.');
    }
    if (progress) reporter.progressLine("");
}

}  // namespace rz
