/*
 * Gives the file work of acquisition/ its face on the screen: each function builds a reporter and
 * a waiter on the Ui and passes them on. Both ways of taking data end in showIntakeTaken, which
 * gives the sound and closes the progress text.
 */
#include "app/new_data.h"

#include "acquisition/ui_waiter.h"
#include "acquisition/waiter.h"
#include "ui/beep.h"
#include "ui/message_window.h"
#include "ui/screen.h"
#include "ui/ui.h"
#include "ui/ui_reporter.h"

namespace rz {
namespace {

constexpr int SUMMARY_PAUSE_MS = 500;

// The beep depends on the sound setting alone, so it also comes without verbose; the pause and the
// closing line need verbose.
void showIntakeTaken(Ui& ui, IntakeResult result, int newCount, bool verbose) {
    if (result == IntakeResult::Taken && ui.settings.soundOn) beepHigh(ui);
    if (!verbose || result == IntakeResult::NotTaken) return;
    if (result == IntakeResult::Taken && newCount > 1) {
        // The image is presented first, because the summary has to be visible while the program
        // sleeps.
        ui.backend.present(ui.screen.image);
        ui.backend.sleepMs(SUMMARY_PAUSE_MS);
    }
    writeLine(ui.screen, "");
}

}  // namespace

IntakeResult takeLogFile(Ui& ui, LogIntakeState& intake, EntryStore& store, bool verbose,
                         const FileChooser& chooseFile, const std::string& chosenLog) {
    UiReporter reporter(ui);
    UiWaiter waiter(ui);
    const IntakeResult result =
        importLogFile(reporter, waiter, intake, store, verbose, chooseFile, chosenLog);
    // The count is read after the import, which works on the same store.
    showIntakeTaken(ui, result, store.newCount, verbose);
    return result;
}

NewData takeNewData(Ui& ui, LogIntakeState& intake, EntryStore& store, SubscriberTable& subscribers,
                    bool verbose, const EntryStoreHooks& hooks, bool pollsByClock) {
    UiReporter reporter(ui);
    UiWaiter waiter(ui);
    const IntakeShow show{[&ui] {
                              openWindow(ui,
                                         {.foreground = 0,
                                          .background = 15,
                                          .left = 10,
                                          .top = 8,
                                          .right = 70,
                                          .bottom = 20},
                                         FRAME_GROW, "Neue Daten");
                              writeLine(ui.screen, "");
                          },
                          [&ui, verbose](IntakeResult result, int newCount) {
                              showIntakeTaken(ui, result, newCount, verbose);
                          },
                          [&ui] { closeWindow(ui); }};
    // Calls the overload that takes a reporter and a waiter, not itself. The callbacks refer to
    // local objects and are valid only during this call.
    return takeNewData(reporter, waiter, intake, store, subscribers, verbose, hooks, pollsByClock,
                       show);
}

}  // namespace rz
