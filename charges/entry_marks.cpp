/*
 * Changes marks by mouse click and carries them over a reload of the store. Clicks address
 * positions in the visible list, counted from 1, and share the store's anchor as the start of a
 * range. Keeping and restoring marks works on all loaded entries by index instead, so it holds
 * only while the earlier records are unchanged.
 */
#include "charges/entry_marks.h"

#include <algorithm>

namespace rz {

namespace {

void toggle(StoredEntry& entry) {
    entry.markState = entry.markState == MarkState::Marked ? MarkState::Normal : MarkState::Marked;
}

}  // namespace

void markByClick(EntryStore& store, int v, std::uint8_t shiftState) {
    if (v < 1 || v > store.visibleCount()) return;
    const std::uint8_t keys = shiftState & (SHIFT_RIGHT | SHIFT_LEFT | SHIFT_CTRL);
    // Exactly one Shift key selects a range. Both Shift keys, or Shift with Ctrl, act like a plain
    // click.
    if (keys == SHIFT_RIGHT || keys == SHIFT_LEFT) {
        if (store.markAnchor != 0 && store.markAnchor != v) {
            // The anchor may stem from an earlier, longer visible list.
            const int from =
                std::min<int>(std::min<int>(store.markAnchor, v), store.visibleCount());
            const int to = std::min<int>(std::max<int>(store.markAnchor, v), store.visibleCount());
            // Marks are only added; entries marked outside the range keep theirs.
            for (int i = from; i <= to; ++i) visibleEntry(store, i).markState = MarkState::Marked;
        }
    } else if (keys == SHIFT_CTRL) {
        toggle(visibleEntry(store, v));
    } else {
        // The clicked entry is spared here so that the toggle sees its old state: clicking a
        // marked entry unmarks it.
        for (int i = 1; i <= store.visibleCount(); ++i)
            if (i != v) visibleEntry(store, i).markState = MarkState::Normal;
        toggle(visibleEntry(store, v));
    }
    // Every valid click moves the anchor: after a click on 3 and Shift on 7, Shift on 5 covers 5
    // to 7.
    store.markAnchor = static_cast<std::uint16_t>(v);
}

bool hasMarkedEntries(const EntryStore& store) {
    return std::any_of(store.entries.begin(), store.entries.end(),
                       [](const StoredEntry& e) { return e.markState == MarkState::Marked; });
}

KeptMarks keepMarks(const EntryStore& store) {
    KeptMarks kept{loadedRecords(store), {}};
    kept.marked.reserve(store.entries.size());
    for (const StoredEntry& entry : store.entries)
        kept.marked.push_back(entry.markState == MarkState::Marked);
    return kept;
}

bool restoreMarksAfterAppend(EntryStore& store, const KeptMarks& kept) {
    // Without this check an index could point to a different record; on false no mark has been
    // touched.
    if (!onlyAppendedTo(store, kept.loaded)) return false;
    for (size_t i = 0; i < kept.marked.size(); ++i)
        if (kept.marked[i]) store.entries[i].markState = MarkState::Marked;
    return true;
}

}  // namespace rz
