#pragma once
// The hand-over of received records to rirezor. Records are appended to the spool file
// "RIREZORD.SPL" in the data folder and put on disk before the service reads on; a batch is
// published by renaming the spool to "RIREZORD.LOG" in one step, and only while that name is
// free (rirezor has taken the previous batch). rirezor therefore only ever sees whole log
// files, and never one that is still written; until the name is free the spool grows.
//
// A service killed at any moment loses no record it had put on disk and publishes none twice:
// the rename is the only step that moves records, a spool left with a cut-off last record is
// cut back to whole records at the next start, and where the file system cannot rename without
// replacing (a link and an unlink then), a spool that is still the published file is removed.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "acquisition/log_intake.h"
#include "charges/charge_entry.h"

namespace rz {

inline constexpr const char* SPOOL_NAME = "RIREZORD.SPL";
inline constexpr const char* PUBLISHED_LOG_NAME = SERVICE_LOG_NAME;

/// The steps at which a test may stop the service (the last one done is named).
enum class SpoolStep {
    Written,    // records written, not yet on disk
    Flushed,    // records on disk
    Published,  // renamed to the log file name; no spool exists now
};

struct Spool {
    std::string folder;
    int folderFd = -1;
    int fd = -1;         // the spool, open for appending; -1 when there is none
    int64_t length = 0;  // bytes of whole records in it
    std::function<void(SpoolStep)> stepDone;  // for tests; may be empty
};

/// Opens the spool of folder, first putting right what a killed service left (see above).
/// Returns 0 or an errno value.
int openSpool(Spool& spool, const std::string& folder);
void closeSpool(Spool& spool);

/// Appends the records and puts them on disk. On failure (disk full, write error) the spool is
/// cut back to the records it had, and the errno value is returned.
int appendToSpool(Spool& spool, std::span<const ChargeEntry> records);

/// Records in the spool, not yet published.
inline int64_t spooledRecords(const Spool& spool) {
    return spool.length / CHARGE_RECORD_SIZE;
}

enum class Publication {
    Nothing,    // the spool is empty
    Published,  // the spool is now "RIREZORD.LOG"
    Waiting,    // "RIREZORD.LOG" is still there: rirezor has not taken it yet
    Failed,     // errno in error
};

/// Publishes the spool when it holds records and the log file name is free; a new, empty
/// spool is started after a publication.
Publication publishSpool(Spool& spool, int& error);

}  // namespace rz
