#pragma once
// The stored byte images of charge records. Copies and rewrites of charge files write records
// exactly as they stand in the file, never as the store holds them after loading (which sets
// unknown subscriber codes to 5).

#include <string>
#include <vector>

#include "charges/charge_entry.h"
#include "charges/entry_store.h"

namespace rz {

/// Every complete record of the file as stored; returns the I/O result code.
int readChargeRecordImages(const std::string& name, std::vector<ChargeRecordBytes>& images);

/// The image of every store entry, in store order: the file's record where the file has it,
/// else (the file changed or could not be read) the entry's own encoding.
std::vector<ChargeRecordBytes> storeRecordImages(const EntryStore& store);

/// True when name is the file the store was loaded from (the same file on disk).
bool isCurrentChargeFile(const EntryStore& store, const std::string& name);

}  // namespace rz
