#pragma once
// The service's side of the shared table (--database): every record it acknowledges goes into
// "calls" too, exactly once. A batch is put in the queue file and on disk before it goes into
// the spool, where it counts as acknowledged (central/call_queue.h); a thread carries the
// queue into the database (central/call_inserter.h). A kill between the two steps leaves a
// batch that the queue names as pending: at the next start it is looked for in the spool, and
// what the spool lacks of it is appended there, so the spool and the table hold the same
// records. The rows are decoded with the site's settings and directory as they are when the
// record is queued (or, for what a previous run left in the queue, at the start).

#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "central/call_inserter.h"
#include "central/call_row.h"
#include "charges/cost_settings.h"
#include "charges/subscriber_table.h"
#include "config/config_record.h"
#include "directory/speed_dial_directory.h"
#include "rirezord/service_log.h"
#include "rirezord/spool.h"

namespace rz {

class ServiceDatabase {
  public:
    /// subscribers, record and directory are the service's and must outlive this.
    ServiceDatabase(const SubscriberTable& subscribers, const ConfigRecord& record,
                    const SpeedDialDirectory& directory);

    /// Opens the queue of the spool's folder, completes the spool with a pending batch and
    /// starts the thread. Returns an I/O result code (of the queue file, or of the spool).
    int start(const std::string& conninfo, const std::string& site, Spool& spool, ServiceLog& log);
    /// Queues the records (before they go to the spool).
    int queue(std::span<const ChargeEntry> records, Spool& spool);
    /// The spool holds what was queued last.
    void acknowledge();
    /// The data folder was replaced and the spool's folder is the new one: the queue moves into
    /// it (and says so in the log when it cannot).
    void folderReplaced(const Spool& spool, ServiceLog& log);
    /// The directory was read again: the rows of records queued from now on name its entries.
    void directoryChanged();
    /// Stops the thread; with drain first waits until the queue is in or an attempt failed.
    /// Returns the records left waiting in the queue file.
    std::int64_t stop(bool drain);

  private:
    const SubscriberTable& subscribers_;
    const ConfigRecord& record_;
    const SpeedDialDirectory& directory_;
    CostSettings costs_;
    std::optional<ReportSources> sources_;
    std::optional<CallRowMaker> rows_;
    std::unique_ptr<CallInserter> inserter_;
};

}  // namespace rz
