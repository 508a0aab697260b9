#pragma once
// Marking entries with the right mouse button.

#include <cstdint>
#include <string>
#include <vector>

#include "charges/entry_store.h"
#include "platform/keyboard.h"

namespace rz {

/// The right click on visible line v (1..visibleCount; other values change nothing):
/// one Shift key marks every line from the anchor to v; Ctrl toggles v; anything else toggles v
/// and turns every other visible line normal. v becomes the anchor.
void markByClick(EntryStore& store, int v, std::uint8_t shiftState);

/// True when any entry of the store, visible or not, is marked.
bool hasMarkedEntries(const EntryStore& store);

/// The marks of the store before a reload, with what tells whether the reload only appended:
/// the file and its records as they were.
struct KeptMarks {
    LoadedRecords loaded;
    std::vector<bool> marked;
};

KeptMarks keepMarks(const EntryStore& store);

/// After a reload: when the store holds the same file and begins with the kept records,
/// unchanged, those entries are marked as they were and the answer is true. Otherwise (another
/// file, fewer records, a record rewritten) nothing is touched and the answer is false.
bool restoreMarksAfterAppend(EntryStore& store, const KeptMarks& kept);

}  // namespace rz
