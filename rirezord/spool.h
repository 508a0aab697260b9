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
//
// The folder is shared with other users, so whatever stands at the spool's name may have been
// planted: only a regular file of the service's own user with no other name is used as the
// spool, never a link, pipe or device, and nothing is cut or written before that is known.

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
    Queued,     // with a database: records in its queue on disk, not yet in the spool
};

struct Spool {
    std::string folder;
    int folderFd = -1;
    int fd = -1;         // the spool, open for appending; -1 when there is none
    int64_t length = 0;  // bytes of whole records in it
    // The unpublished records of a spool whose folder went away, waiting for the spool of the
    // folder opened next; the spool they came from stays open until they are on disk there.
    std::string carried;
    int carriedFromFd = -1;
    std::function<void(SpoolStep)> stepDone;  // for tests; may be empty
};

/// Opens the spool of folder, first putting right what a killed service left (see above).
/// Returns an I/O result code (platform/dos_file.h): IO_LINK_REFUSED (also for a file with a
/// second name), IO_NOT_REGULAR_FILE or IO_FOREIGN_OWNER when the file at the spool's name is
/// refused. When only the spool file failed the folder stays open, and the next append tries
/// the file again.
int openSpool(Spool& spool, const std::string& folder);
/// Opens the spool file again when a publication has left none (the next append would).
/// Returns an I/O result code as openSpool.
int readySpool(Spool& spool);
/// Closes the spool and its folder; carried records are dropped.
void closeSpool(Spool& spool);

/// Appends the carried records and then records, and puts them on disk. On failure (disk full,
/// write error, a refused file) the spool is cut back to the records it had, and the I/O
/// result code is returned; the carried records are still carried.
int appendToSpool(Spool& spool, std::span<const ChargeEntry> records);

/// Records in the spool, not yet published.
inline int64_t spooledRecords(const Spool& spool) {
    return spool.length / CHARGE_RECORD_SIZE;
}

/// Records carried from the spool of a folder that went away, in no spool now.
inline int64_t carriedRecords(const Spool& spool) {
    return static_cast<int64_t>(spool.carried.size()) / CHARGE_RECORD_SIZE;
}

/// The spool's folder went away (removed, or another folder took its path): the spool's
/// records are carried, and the spool and the folder are closed. The spool left behind is
/// emptied once the next open spool holds its records on disk, or they are simply left in it
/// should that be the very same file (the folder was put back). A spool opened while records
/// were carried holds none of the service's yet and keeps what it has. Returns an I/O result
/// code; records that could not be read back are not carried.
int leaveSpoolFolder(Spool& spool);

enum class Publication {
    Nothing,    // the spool is empty
    Published,  // the spool is now "RIREZORD.LOG"
    Waiting,    // "RIREZORD.LOG" is still there: rirezor has not taken it yet
    Failed,     // I/O result code in error
};

/// Publishes the spool when it holds records and the log file name is free; a new, empty
/// spool is started after a publication.
Publication publishSpool(Spool& spool, int& error);

}  // namespace rz
