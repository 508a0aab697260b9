#pragma once
// Charge files ("*.GEB") and log files ("*.LOG"): plain sequences of 46-byte records without
// header. The record count is the file length divided by 46; the bytes of an incomplete last
// record are ignored. A file is read from the start, appended to, or written anew as a whole;
// no record is changed in place. Every function returns the I/O result code of DosFile.

#include <cstdint>
#include <string>
#include <vector>

#include "charges/charge_entry.h"
#include "platform/dos_file.h"

namespace rz {

/// The number of complete records in an open file.
[[nodiscard]] int countChargeRecords(DosFile& file, int64_t& count);

/// All complete records of the file, oldest first.
[[nodiscard]] int readChargeFile(const std::string& name, std::vector<ChargeEntry>& entries);

/// Opens name for appending: positioned behind its last complete record (an incomplete tail is
/// overwritten by the next record), or created empty when it does not exist. appendAt receives
/// the byte position of the first new record, which cutChargeFile can go back to.
[[nodiscard]] int openChargeFileForAppend(DosFile& file, const std::string& name,
                                          int64_t* appendAt = nullptr);

/// Appends entries to name (created when missing) and closes it. On an error the file is cut
/// back to its former length, so the batch is either complete or not there at all.
[[nodiscard]] int appendChargeEntries(const std::string& name,
                                      const std::vector<ChargeEntry>& entries);

/// Cuts the existing file name back to length bytes.
[[nodiscard]] int cutChargeFile(const std::string& name, int64_t length);

/// Creates name as an empty charge file, or empties it when it exists.
[[nodiscard]] int createChargeFile(const std::string& name);

/// Writes the file anew with entries in place of its first loadedCount records; its records
/// behind those (the ones the store could not hold) follow unchanged. The new content goes to a
/// temporary file that replaces name only when complete: on any error name is unchanged.
/// A missing file counts as a file without records.
[[nodiscard]] int rewriteLoadedRecords(const std::string& name, int64_t loadedCount,
                                       const std::vector<ChargeEntry>& entries);

}  // namespace rz
