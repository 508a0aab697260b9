#pragma once
// The directory entry of every stored charge entry, found once after each load so that the
// list only reads it.

#include "base/reporter.h"
#include "charges/entry_store.h"
#include "directory/speed_dial_directory.h"

namespace rz {

/// Stores with more entries than this show progress on a slow machine.
constexpr int INDEX_PROGRESS_THRESHOLD = 20;

/// Sets directoryIndex of every stored entry to the entry lookupNumber finds for its number
/// (0 = none). Unless cpuFast, a store of more than 20 entries reports "Einen Moment bitte..."
/// and one dot per entry as progress.
void buildDirectoryIndex(Reporter& reporter, const SpeedDialDirectory& directory, EntryStore& store,
                         bool cpuFast);

}  // namespace rz
