/*
 * Decides when a log poll is due and takes new data through to the reloaded charge file. Pending
 * entries are written before the log is imported, and the store is released before the reload.
 */
#include "acquisition/take_new_data.h"

#include <string>

namespace rz {

bool newDataPollDue(LogIntakeState& intake, std::uint32_t now, std::uint8_t receiveMode) {
    // The second test catches a clock set back: a poll time more than one interval ahead would
    // otherwise block polling until the clock caught up.
    const bool tsrPollDue = receiveMode == 0 && (now > intake.nextPollTime ||
                                                 now + LOG_POLL_SECONDS < intake.nextPollTime);
    // A nextPollTime of 0 makes the poll due at once in every receive mode.
    if (intake.nextPollTime != 0 && !tsrPollDue) return false;
    intake.nextPollTime = now + LOG_POLL_SECONDS;
    return true;
}

NewData takeNewData(Reporter& reporter, Waiter& waiter, LogIntakeState& intake, EntryStore& store,
                    SubscriberTable& subscribers, bool verbose, const EntryStoreHooks& hooks,
                    bool pollsByClock, const IntakeShow& show) {
    writePendingEntries(reporter, intake, false);
    const std::string logName =
        hooks.chooseFile ? chooseLogFile(reporter, intake, hooks.chooseFile) : std::string();
    // Without a chooser the name stays empty, so the call ends after writing pending entries.
    if (logName.empty() || (pollsByClock && !logFileReady(waiter, logName))) return NewData::None;

    if (verbose && show.open) show.open();
    const IntakeResult result =
        importLogFile(reporter, waiter, intake, store, verbose, hooks.chooseFile, logName);
    if (show.taken) show.taken(result, store.newCount);
    releaseEntries(store);
    if (loadChargeFile(reporter, store, subscribers, verbose, hooks) != ChargeLoad::Loaded)
        return NewData::ChargeFileNotOpened;
    if (verbose && show.close) show.close();
    if (hooks.rebuildView) hooks.rebuildView(store);
    return NewData::Taken;
}

}  // namespace rz
