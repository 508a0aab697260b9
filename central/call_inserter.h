#pragma once
// The thread that carries the queued records (central/call_queue.h) into the shared table, in
// order and in batches of one transaction each, so that the receiving loop never waits for the
// database. While the database is down, slow or refuses the login the records wait in the
// queue file; the thread tries again, pausing longer each time (up to 5 s), and logs once when
// the database goes away and once when it is back. Entries leave the queue only after their
// transaction has committed; a batch whose commit was not seen is simply sent again (a row of
// the site with its seq is skipped).

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "central/call_queue.h"
#include "central/call_row.h"

namespace rz {

struct CallInserterSettings {
    std::string conninfo;
    std::string site;
    std::string currency;  // UTF-8, as the site's reports show it
    /// A line of the service's log (UTF-8); error: the database cannot take the records.
    std::function<void(bool error, const std::string& text)> log;
};

class CallInserter {
  public:
    /// Takes over the open queue; rows are those of its entries, in their order.
    CallInserter(CallInserterSettings settings, CallQueue queue, std::deque<CallRow> rows);
    /// Stops the thread after its current batch; what is not in stays in the queue file.
    ~CallInserter();
    CallInserter(const CallInserter&) = delete;
    CallInserter& operator=(const CallInserter&) = delete;

    /// Queues records with their rows (which get their seq here) as going to place; see
    /// queueCalls. Returns the I/O result.
    int add(std::span<const ChargeEntry> records, std::vector<CallRow> rows,
            const SpoolPlace& place);
    /// The spool holds the batch last added.
    int acknowledge();
    /// The data folder was replaced by the one open at folderFd: see moveCallQueue.
    QueueMove moveQueue(int folderFd, int& error);
    /// Records not yet in the database.
    std::int64_t waiting() const;
    /// Waits until every queued record is in, or an attempt has failed since the call.
    void drain();

  private:
    void run();

    CallInserterSettings settings_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    CallQueue queue_;
    std::deque<CallRow> rows_;  // those of queue_.calls
    bool stopping_ = false;
    std::int64_t failures_ = 0;  // attempts that failed, for drain
    std::thread thread_;         // last: it starts with everything above in place
};

}  // namespace rz
