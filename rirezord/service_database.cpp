/*
 * Keeps the queue file for the database in step with the spool. start() opens the queue, settles a
 * batch left pending with the spool, turns the queued records into rows and hands queue and rows
 * to the inserter. After that a batch goes through queue(), the append to the spool and
 * acknowledge(), in this order. queue() and acknowledge() use the inserter unchecked, so they need
 * a start() that succeeded and no stop() since.
 */
#include "rirezord/service_database.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "base/error_texts.h"
#include "config/config_state.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"

namespace rz {
namespace {

/// Where records appended to the spool now go: after its own and the carried ones.
int spoolPlace(Spool& spool, SpoolPlace& place) {
    // Publishing closes the spool, so the file may have to be opened or created first: the place
    // names the very file the batch will go into. Opening can also drop carried records, so their
    // size is read only afterwards.
    if (const int ready = readySpool(spool); ready != IO_OK) return ready;
    struct stat s {};
    if (fstat(spool.fd, &s) != 0) return ioResultFromErrno(errno);
    // Carried records are written ahead of new ones. With 10 records in the file and 2 carried, a
    // new batch begins at 12 * CHARGE_RECORD_SIZE.
    place = {static_cast<std::uint64_t>(s.st_dev), static_cast<std::uint64_t>(s.st_ino),
             spool.length + static_cast<std::int64_t>(spool.carried.size())};
    return IO_OK;
}

/// The spool's bytes from offset to its end (none when it is shorter).
std::string spoolBytesFrom(const Spool& spool, std::int64_t offset) {
    // The comparison comes before the subtraction because a negative difference would become a
    // huge size_t.
    std::string bytes(static_cast<size_t>(spool.length > offset ? spool.length - offset : 0), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        // pread may deliver less than asked, so it is repeated from where it stopped, also after
        // an interrupting signal.
        const ssize_t n = pread(spool.fd, bytes.data() + done, bytes.size() - done,
                                static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    // Cuts off the zero filling behind the last byte read.
    bytes.resize(done);
    return bytes;
}

/// Puts what the spool lacks of the queue's pending batch into it, and forgets the batch.
int completeSpool(CallQueue& queue, Spool& spool, ServiceLog& log) {
    if (queue.pendingFromSeq == 0) return IO_OK;
    SpoolPlace now;
    if (const int placed = spoolPlace(spool, now); placed != IO_OK) return placed;
    // The search begins at the offset noted when the batch was queued, not at the start of the
    // spool.
    const std::size_t missing =
        recordsMissingFromSpool(queue, now, spoolBytesFrom(spool, queue.pendingPlace.offset));
    if (missing > 0) {
        const std::vector<ChargeRecordBytes> pending = pendingRecords(queue);
        std::vector<ChargeEntry> entries;
        // The spool is appended in order, so what it lacks is the tail of the batch: with 5
        // pending and 2 missing, the entries at 3 and 4 are appended.
        for (std::size_t i = pending.size() - missing; i < pending.size(); ++i)
            entries.push_back(decodeChargeEntry(pending[i]));
        // A failure leaves the batch pending for the next start. appendToSpool returns only after
        // syncing the records, so the batch is not forgotten before they are on disk.
        if (const int appended = appendToSpool(spool, entries); appended != IO_OK) return appended;
        log.info(std::to_string(missing) + cp437(" Einträge aus ") + CALL_QUEUE_NAME + " in " +
                 SPOOL_NAME + cp437(" übernommen"));
    }
    return acknowledgeCalls(queue);
}

}  // namespace

ServiceDatabase::ServiceDatabase(const SubscriberTable& subscribers, const ConfigRecord& record,
                                 const SpeedDialDirectory& directory)
    : subscribers_(subscribers), record_(record), directory_(directory) {}

int ServiceDatabase::start(const std::string& conninfo, const std::string& site, Spool& spool,
                           ServiceLog& log) {
    // The order counts: the sources are built with these costs, and the row maker with the
    // sources.
    costs_ = costSettingsFromConfig(record_);
    sources_.emplace(ReportSources{subscribers_, costs_, record_, directory_});
    rows_.emplace(*sources_);
    CallQueue queue;
    if (const int opened = openCallQueue(queue, spool.folderFd); opened != IO_OK) return opened;
    // Nothing owns the queue until the inserter takes it over below, so this way out has to close
    // it itself.
    if (const int completed = completeSpool(queue, spool, log); completed != IO_OK) {
        closeCallQueue(queue);
        return completed;
    }
    std::deque<CallRow> rows;
    for (const QueuedCall& call : queue.calls) {
        rows.push_back(rows_->make(call.record));
        // The row takes the number of its queued record, which ties the two together.
        rows.back().seq = call.seq;
    }
    if (!rows.empty())
        log.info(std::to_string(rows.size()) + cp437(" Einträge aus ") + CALL_QUEUE_NAME +
                 " warten auf die Datenbank");
    // The callback keeps a reference to the log, which must therefore outlive the inserter.
    CallInserterSettings settings{
        conninfo, site, rows_->currency(), [&log](bool error, const std::string& text) {
            log.write(error ? LogPriority::Error : LogPriority::Info, cp437(text));
        }};
    inserter_ =
        std::make_unique<CallInserter>(std::move(settings), std::move(queue), std::move(rows));
    return IO_OK;
}

// The place is taken before the append, while the spool still ends where the batch will begin.
// When it cannot be found, nothing is queued and the I/O result goes back to the caller.
int ServiceDatabase::queue(std::span<const ChargeEntry> records, Spool& spool) {
    SpoolPlace place;
    if (const int placed = spoolPlace(spool, place); placed != IO_OK) return placed;
    std::vector<CallRow> rows;
    rows.reserve(records.size());
    // Rows are made from the encoded record, the form start() also gets from the queue file, so
    // both ways decode alike.
    for (const ChargeEntry& entry : records) rows.push_back(rows_->make(encodeChargeEntry(entry)));
    return inserter_->add(records, std::move(rows), place);
}

// Belongs after a successful append: forgetting the batch earlier would let a kill leave the spool
// without records that nothing names as pending.
void ServiceDatabase::acknowledge() {
    // Should the header keep naming the batch, the next start finds it in the spool.
    [[maybe_unused]] const int written = inserter_->acknowledge();
}

void ServiceDatabase::folderReplaced(const Spool& spool, ServiceLog& log) {
    if (!inserter_) return;
    int error = IO_OK;
    switch (inserter_->moveQueue(spool.folderFd, error)) {
        case QueueMove::Moved:
        case QueueMove::SameFile:
            return;
        case QueueMove::Occupied:
            log.error(std::string(CALL_QUEUE_NAME) +
                      cp437(" des Datenordners hält eigene Einträge - die Einträge dieses "
                            "Dienstes bleiben in der Datei des alten Ordners"));
            return;
        case QueueMove::Failed:
            log.error(std::string(CALL_QUEUE_NAME) + ": " + dosErrorText(error, CALL_QUEUE_NAME) +
                      cp437(" - die Einträge bleiben in der Datei des alten Ordners"));
            return;
    }
}

// A new row maker replaces the old one; rows already handed to the inserter stay as they are.
// Before start() there are no sources, and start() makes the first one itself.
void ServiceDatabase::directoryChanged() {
    if (sources_) rows_.emplace(*sources_);
}

std::int64_t ServiceDatabase::stop(bool drain) {
    if (!inserter_) return 0;
    if (drain) inserter_->drain();
    // Read before the reset, which destroys the inserter. A second stop() finds none and returns
    // 0.
    const std::int64_t waiting = inserter_->waiting();
    inserter_.reset();
    return waiting;
}

}  // namespace rz
