#pragma once
// The receiver service: opens the PBX line (locked, as rirezor locks it), raises RTS, reads
// lines with the reader of the configured firmware, decides each one as rirezor would and
// hands charge and memory records over through the spool (rirezord/spool.h). Lines that need a
// person (sums, notices, a memory printout's question) are logged with their text; nothing of
// the charge file is touched. RTS goes down whenever the service stops or cannot write. A data
// folder removed or replaced by another while it runs is noticed before the next batch is
// written; the records wait in memory until a folder stands at the path again. A tcp: line
// whose connection cannot be made is logged with the reason, again every 5 minutes while that
// lasts, and when it is made. While nothing has arrived the service waits for the line's
// bytes, so that a line reaches its record without a pause of its own. With a database
// (--database) every record handed over also goes into the shared table, without the loop ever
// waiting for it (rirezord/service_database.h).

#include <atomic>
#include <functional>

#include "rirezord/service_log.h"
#include "rirezord/service_options.h"
#include "rirezord/service_waiter.h"
#include "rirezord/spool.h"

namespace rz {

struct ServiceHooks {
    const std::atomic<bool>* stop = nullptr;   // set by SIGTERM/SIGINT: stop cleanly
    std::function<void()> ready;               // the line is open and RTS is up
    std::function<void()> alive;               // called at least every 100 ms while running
    std::function<void(SpoolStep)> spoolStep;  // for tests
    ServiceWaiter* waiter = nullptr;           // the clocks and pauses; null: the system's
};

/// Runs until stopped (or, with once, until the line is quiet); returns the exit code.
/// The current folder becomes options.folder.
int runService(const ServiceOptions& options, ServiceLog& log, const ServiceHooks& hooks);

}  // namespace rz
