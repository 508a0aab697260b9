#pragma once
// The main loop's way to new data: the log-file poll and the reload of the store after it.

#include <cstdint>
#include <functional>

#include "acquisition/log_intake.h"
#include "acquisition/waiter.h"
#include "base/reporter.h"
#include "charges/entry_store.h"
#include "charges/subscriber_table.h"

namespace rz {

/// True when the main loop takes new data now: at once when a receive path has set
/// nextPollTime to 0, and in TSR mode (receiveMode 0) when the clock (secondsOfYear) is past
/// nextPollTime, or earlier than the last poll because it restarted at the turn of the year.
/// When due, the next poll is set to now + LOG_POLL_SECONDS.
bool newDataPollDue(LogIntakeState& intake, std::uint32_t now, std::uint8_t receiveMode);

enum class NewData {
    None,                 // no log file was ready; nothing was touched
    Taken,                // a log file was taken in and the store loaded anew
    ChargeFileNotOpened,  // taken in, but the charge file could not be loaded (reported)
};

/// What the program shows around an intake; an empty member shows nothing.
struct IntakeShow {
    std::function<void()> open;  // with verbose, before the log file is taken
    std::function<void(IntakeResult, int newCount)> taken;  // after importLogFile
    std::function<void()> close;  // with verbose, once the store is loaded anew
};

/// Writes entries still pending for "RIREZOR.LOG" (quietly; the error was shown when they
/// came), then takes one waiting log file into the charge file, loads the store anew and
/// rebuilds the view (hooks.rebuildView). A log file that another program may still be writing
/// is left for the next poll when pollsByClock (TSR mode: the next poll comes within
/// LOG_POLL_SECONDS); otherwise no later poll may come, and the intake waits until the file is
/// quiet. With verbose the progress is reported between show.open and show.close.
[[nodiscard]] NewData takeNewData(Reporter& reporter, Waiter& waiter, LogIntakeState& intake,
                                  EntryStore& store, SubscriberTable& subscribers, bool verbose,
                                  const EntryStoreHooks& hooks, bool pollsByClock,
                                  const IntakeShow& show = {});

}  // namespace rz
