#pragma once
// Marking entries with the right mouse button.

#include <cstdint>

#include "charges/entry_store.h"
#include "platform/keyboard.h"

namespace rz {

/// The right click on visible line v (1..visibleCount; other values change nothing):
/// one Shift key marks every line from the anchor to v; Ctrl toggles v; anything else toggles v
/// and turns every other visible line normal. v becomes the anchor.
void markByClick(EntryStore& store, int v, std::uint8_t shiftState);

/// True when any entry of the store, visible or not, is marked.
bool hasMarkedEntries(const EntryStore& store);

}  // namespace rz
