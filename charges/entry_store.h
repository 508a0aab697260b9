#pragma once
// The entries of the current charge file in memory: at most MAX_ENTRIES, each with its mark
// state and directory index, and the visible list that the display filters build. The store is
// released and loaded anew whenever the charge file may have changed; mark states live only
// until the next load.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/reporter.h"
#include "charges/charge_entry.h"
#include "charges/subscriber_table.h"

namespace rz {

constexpr int MAX_ENTRIES = 1200;
constexpr std::uint8_t CHARGE_FILE_ATTRIBUTES = 0x20;  // archive: the chooser's search for "*.GEB"

enum class MarkState : std::uint8_t {
    New = 0,  // came with the last import of log files
    Normal = 1,
    Marked = 2,  // chosen with the right mouse button for deletion
};

struct StoredEntry {
    ChargeEntry record;
    MarkState markState = MarkState::Normal;
    std::uint16_t directoryIndex = 0;  // matching directory entry 1..400, 0 = none
};

struct EntryStore {
    std::string chargeFileName;        // current charge file, whole; empty = none chosen yet
    std::vector<StoredEntry> entries;  // file order; entry number n is entries[n - 1]
    // The visible list: visible[v - 1] is the index into entries of visible line v, in file
    // order. Filled by rebuildView together with filteredSum.
    std::vector<std::uint16_t> visible;
    double filteredSum = 0;
    std::uint16_t newCount = 0;    // records appended by the last log import
    std::uint16_t markAnchor = 0;  // visible index of the last right click, 0 = none

    // The counts follow the lists, so they cannot disagree with them.
    std::uint16_t totalCount() const { return static_cast<std::uint16_t>(entries.size()); }
    std::uint16_t visibleCount() const { return static_cast<std::uint16_t>(visible.size()); }
};

/// The file and the records a load brought, to tell whether a later load only appended.
struct LoadedRecords {
    std::string chargeFileName;
    std::vector<ChargeEntry> records;
};

LoadedRecords loadedRecords(const EntryStore& store);

/// True when store holds the file of before and begins with its records, unchanged.
bool onlyAppendedTo(const EntryStore& store, const LoadedRecords& before);

/// The file chooser: the only file matching mask without asking, the user's choice among
/// several (ESC alone when the user cancels), empty when none matches.
using FileChooser = std::function<std::string(std::string_view mask, std::uint8_t attributes)>;

/// What loading needs from the folders above this one.
struct EntryStoreHooks {
    FileChooser chooseFile;
    /// Sets directoryIndex of every entry; called after a load that found entries.
    std::function<void(EntryStore&)> buildDirectoryIndex;
    /// Applies the display filters; called after a reload that the store starts by itself.
    std::function<void(EntryStore&)> rebuildView;
    /// What the last load showed, when the caller keeps what the user saw of it (calls that
    /// come in): while this load only appends to those records, their warnings (messages 33
    /// and 34) do not come again. Null: every warning comes, as at the start.
    const LoadedRecords* shownBefore = nullptr;
};

/// The entry of visible line v (1..visibleCount).
inline StoredEntry& visibleEntry(EntryStore& store, int v) {
    return store.entries[store.visible[v - 1]];
}
inline const StoredEntry& visibleEntry(const EntryStore& store, int v) {
    return store.entries[store.visible[v - 1]];
}

/// Frees all entries; totalCount() becomes 0. The visible list is left for rebuildView.
void releaseEntries(EntryStore& store);

/// Empties the store as after a charge file that was emptied: no entries, no visible lines, no
/// sum, no new entries and no mark anchor.
void emptyEntryStore(EntryStore& store);

enum class ChargeLoad {
    Loaded,     // the file was read (a damaged or too large file leaves fewer entries)
    NotOpened,  // the file could not be opened: reported, the store is empty
};

/// Empties the visible list and fills the store from the current charge file (asking the file
/// chooser for a "*.GEB" file when no name is set). Warns once with message 33 when the load
/// reaches the 1140th record and stops with message 34 at the 1200th (a warning held back for
/// hooks.shownBefore comes after the last record when the load did not only append); sets the known
/// flag of every subscriber read; the last newCount entries become new. A read error gives message
/// 221 and an empty store. A file that cannot be opened is reported (its DOS error, then message 4)
/// and gives NotOpened: the program cannot go on without it. With verbose, the progress goes to
/// the reporter's progress lines. The caller follows with rebuildView.
[[nodiscard]] ChargeLoad loadChargeFile(Reporter& reporter, EntryStore& store,
                                        SubscriberTable& subscribers, bool verbose,
                                        const EntryStoreHooks& hooks);

}  // namespace rz
