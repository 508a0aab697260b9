#include "acquisition/take_new_data.h"

#include <string>

#include "ui/screen.h"
#include "ui/message_window.h"
#include "ui/ui_reporter.h"

namespace rz {

bool newDataPollDue(LogIntakeState& intake, std::uint32_t now, std::uint8_t receiveMode) {
    const bool tsrPollDue = receiveMode == 0 && (now > intake.nextPollTime ||
                                                 now + LOG_POLL_SECONDS < intake.nextPollTime);
    if (intake.nextPollTime != 0 && !tsrPollDue) return false;
    intake.nextPollTime = now + LOG_POLL_SECONDS;
    return true;
}

NewData takeNewData(Ui& ui, LogIntakeState& intake, EntryStore& store,
                    SubscriberTable& subscribers, bool verbose, const EntryStoreHooks& hooks,
                    bool pollsByClock) {
    UiReporter reporter(ui);
    writePendingEntries(reporter, intake, false);
    const std::string logName =
        hooks.chooseFile ? hooks.chooseFile(LOG_FILE_MASK, LOG_FILE_ATTRIBUTES) : std::string();
    if (logName.empty() || (pollsByClock && !logFileReady(ui, logName))) return NewData::None;

    if (verbose) {
        openWindow(ui, 0, 15, 10, 8, 70, 20, FRAME_GROW, "Neue Daten");
        writeLine(ui.screen, "");
    }
    importLogFile(ui, intake, store, verbose, hooks.chooseFile, logName);
    releaseEntries(store);
    if (loadChargeFile(reporter, store, subscribers, verbose, hooks) != ChargeLoad::Loaded)
        return NewData::ChargeFileNotOpened;
    if (verbose) closeWindow(ui);
    if (hooks.rebuildView) hooks.rebuildView(store);
    return NewData::Taken;
}

}  // namespace rz
