#include "central/call_inserter.h"

#include <algorithm>
#include <chrono>

#include "central/calls_table.h"
#include "central/pg_connection.h"
#include "platform/dos_file.h"

namespace rz {
namespace {

constexpr std::size_t BATCH_ROWS = 500;
constexpr auto FIRST_PAUSE = std::chrono::milliseconds(250);
constexpr auto LONGEST_PAUSE = std::chrono::seconds(5);

}  // namespace

CallInserter::CallInserter(CallInserterSettings settings, CallQueue queue, std::deque<CallRow> rows)
    : settings_(std::move(settings)),
      queue_(std::move(queue)),
      rows_(std::move(rows)),
      thread_([this] { run(); }) {}

CallInserter::~CallInserter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
    closeCallQueue(queue_);
}

int CallInserter::add(std::span<const ChargeEntry> records, std::vector<CallRow> rows,
                      const SpoolPlace& place) {
    {
        std::lock_guard lock(mutex_);
        std::int64_t seq = queue_.lastSeq;
        if (const int queued = queueCalls(queue_, records, place); queued != IO_OK) return queued;
        for (CallRow& row : rows) {
            row.seq = ++seq;
            rows_.push_back(std::move(row));
        }
    }
    changed_.notify_all();
    return IO_OK;
}

int CallInserter::acknowledge() {
    std::lock_guard lock(mutex_);
    return acknowledgeCalls(queue_);
}

QueueMove CallInserter::moveQueue(int folderFd, int& error) {
    std::lock_guard lock(mutex_);
    return moveCallQueue(queue_, folderFd, error);
}

std::int64_t CallInserter::waiting() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::int64_t>(rows_.size());
}

void CallInserter::drain() {
    std::unique_lock lock(mutex_);
    const std::int64_t failures = failures_;
    changed_.wait(lock, [&] { return rows_.empty() || failures_ != failures; });
}

void CallInserter::run() {
    PgConnection connection;  // with the table prepared
    std::string label;
    bool ever = false;  // connected once
    bool down = false;  // the loss is logged, the return not yet
    auto pause = FIRST_PAUSE;
    std::unique_lock lock(mutex_);
    while (true) {
        // The table is made at the start, before the first record needs it.
        changed_.wait(lock, [&] { return stopping_ || !rows_.empty() || !connection; });
        if (stopping_) break;
        const std::size_t count = std::min(rows_.size(), BATCH_ROWS);
        const std::vector<CallRow> batch(rows_.begin(), rows_.begin() + static_cast<long>(count));
        lock.unlock();

        std::string error;
        if (!connection) {
            connection = connectDatabase(settings_.conninfo, error, label);
            if (connection &&
                !prepareCallsTable(connection.get(), settings_.site, settings_.currency, error))
                connection.reset();
            if (connection && !ever)
                settings_.log(false, "Datenbank " + label + ", Standort " + settings_.site);
            ever = ever || connection;
        }
        const bool done = connection && insertServiceCalls(connection.get(), settings_.site,
                                                           settings_.currency, batch, error);
        if (!done && connection && PQstatus(connection.get()) != CONNECTION_OK) connection.reset();

        if (done && down) {
            settings_.log(false, "Datenbank " + label + " wieder erreichbar");
            down = false;
        } else if (!done && !down) {
            settings_.log(true, "Datenbank " + label + ": " + error + " - die Einträge warten in " +
                                    CALL_QUEUE_NAME);
            down = true;
        }
        lock.lock();
        if (done) {
            pause = FIRST_PAUSE;
            if (count > 0) {
                // A queue file that could not be cut back only holds rows that are in: the
                // next start sends them again, and they are skipped.
                [[maybe_unused]] const int dropped = dropInsertedCalls(queue_, *batch.back().seq);
                rows_.erase(rows_.begin(), rows_.begin() + static_cast<long>(count));
            }
        } else {
            ++failures_;
            changed_.notify_all();
            changed_.wait_for(lock, pause, [&] { return stopping_; });
            pause = std::min(pause * 2,
                             std::chrono::duration_cast<std::chrono::milliseconds>(LONGEST_PAUSE));
        }
        changed_.notify_all();
    }
}

}  // namespace rz
