#pragma once
// The program's intake of new data: the file work of acquisition/ shown with its windows, and
// its answer to a log file taken (a high beep; with progress, a pause to read the summary).

#include <string>

#include "acquisition/log_intake.h"
#include "acquisition/take_new_data.h"
#include "charges/entry_store.h"
#include "charges/subscriber_table.h"
#include "ui/ui.h"

namespace rz {

/// importLogFile with the messages in windows and the progress in the current window.
IntakeResult takeLogFile(Ui& ui, LogIntakeState& intake, EntryStore& store, bool verbose,
                         const FileChooser& chooseFile, const std::string& chosenLog = {});

/// takeNewData with the messages in windows; with verbose the progress goes to the window
/// "Neue Daten".
[[nodiscard]] NewData takeNewData(Ui& ui, LogIntakeState& intake, EntryStore& store,
                                  SubscriberTable& subscribers, bool verbose,
                                  const EntryStoreHooks& hooks, bool pollsByClock);

}  // namespace rz
