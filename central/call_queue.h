#pragma once
// The records on their way to the shared table, on disk in the data folder as "RIREZORD.DBQ"
// (a regular file of the service's own user, opened as safely as the spool), so that neither a
// database that is down nor a kill loses one. The file is a header and the queued records:
//
//   header (64 bytes): "RZDBQ1" 0 0, then little-endian 64-bit values: the last running number
//   issued; the first running number of the batch not yet acknowledged (0: none), the device,
//   inode and offset of the spool that batch goes into
//   entries (54 bytes each): the running number (64 bits) and the record's 46 bytes
//
// Running numbers are never reused: the last one issued stays in the header when the entries
// go, and a file made anew starts at a random multiple of 2^32, not at the numbers another file
// of the site (deleted, or of another folder) has issued. Entries are dropped only after the
// database has committed them; the file is cut back to its header whenever every entry is in. A
// batch is in the queue and on disk before it goes into the spool (where it counts as
// acknowledged); once the spool holds it, the header forgets the batch. So a record acknowledged is
// always queued, and a batch the header still names after a kill is found in the spool or put there
// at the next start (see pendingSpoolRecords).

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "central/call_row.h"
#include "charges/charge_entry.h"

namespace rz {

inline constexpr const char* CALL_QUEUE_NAME = "RIREZORD.DBQ";

/// Where a batch goes in the spool: the spool file and the offset of its first record.
struct SpoolPlace {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t offset = 0;
};

struct QueuedCall {
    std::int64_t seq = 0;
    ChargeRecordBytes record{};
};

struct CallQueue {
    int fd = -1;
    std::int64_t lastSeq = 0;
    std::int64_t pendingFromSeq = 0;  // 0: every queued batch is in the spool
    SpoolPlace pendingPlace;
    std::deque<QueuedCall> calls;   // on disk, not yet in the database; oldest first
    std::size_t entriesInFile = 0;  // also those in the database, until the file is cut back
};

/// Opens (creates) the queue of the folder and reads its entries. Returns an I/O result code:
/// IO_LINK_REFUSED, IO_NOT_REGULAR_FILE or IO_FOREIGN_OWNER for a refused file,
/// IO_DISK_READ_ERROR for one that is not a queue.
int openCallQueue(CallQueue& queue, int folderFd);
void closeCallQueue(CallQueue& queue);

enum class QueueMove {
    Moved,     // the queue file of the folder holds the queue now
    SameFile,  // the folder was put back: nothing to do
    Occupied,  // the folder's queue file holds entries of its own; left as it is
    Failed,    // I/O result code in error
};

/// The data folder was replaced: the queue's state and entries go into the queue file of the
/// folder now open at folderFd (made when missing), which the queue uses from then on, so that
/// what is acknowledged into that folder's spool is named in that folder's queue. Unless Moved,
/// the queue stays with the file it had.
QueueMove moveCallQueue(CallQueue& queue, int folderFd, int& error);

/// Issues the next running numbers to records, appends them and names the batch as going to
/// place, and puts it all on disk. On failure nothing of it stays and the I/O result is
/// returned.
int queueCalls(CallQueue& queue, std::span<const ChargeEntry> records, const SpoolPlace& place);

/// The spool holds the pending batch now.
int acknowledgeCalls(CallQueue& queue);

/// The records of the pending batch (those of running number pendingFromSeq and after).
std::vector<ChargeRecordBytes> pendingRecords(const CallQueue& queue);

/// Of the pending batch, how many records are not in a spool that is now at place (the records
/// of the spool from the batch's offset on are given as spoolTail): a spool at another place
/// (it was published) holds them all.
std::size_t recordsMissingFromSpool(const CallQueue& queue, const SpoolPlace& spoolNow,
                                    const std::string& spoolTail);

/// The entries up to and including seq are in the database: they go (the file is cut back to
/// its header when none is left).
int dropInsertedCalls(CallQueue& queue, std::int64_t seq);

}  // namespace rz
