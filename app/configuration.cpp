/*
 * Wraps loading and saving of the configuration with what the user sees: errors go through a
 * UiReporter, a start with defaults gets its screen and first help, and a successful save gets a
 * short notice.
 */
#include "app/configuration.h"

#include "platform/cp437.h"
#include "ui/beep.h"
#include "ui/help_screens.h"
#include "ui/ui.h"
#include "ui/ui_reporter.h"
#include "ui/window.h"

namespace rz {
namespace {

constexpr int SAVED_NOTICE_ROW = 3;
constexpr int SAVED_NOTICE_MS = 500;
constexpr int WHITE = 15;

}  // namespace

ConfigLoad startConfiguration(Ui& ui, ConfigState& config, FilterSettings& filters,
                              SubscriberGroups& groups, SubscriberTable& subscribers) {
    UiReporter reporter(ui);
    const ConfigLoad loaded = loadConfiguration(reporter, config, filters, groups, subscribers);
    // Any other outcome goes back to the caller before ui.settings is touched or anything is drawn
    // here.
    if (loaded != ConfigLoad::Read && loaded != ConfigLoad::Defaults) return loaded;
    // Comes before the frame and the help, so that both are drawn with the loaded colours.
    copyToUiSettings(config, ui.settings);
    if (loaded == ConfigLoad::Defaults) {
        setTextMode(ui, config.record.videoHiRes != 0);
        drawMainFrame(ui, cp437("Gebührenauswertung für EURACOM 18x (") + ui.system.osName + ")",
                      "*.**");
        showFirstCallHelp(ui);
    }
    return loaded;
}

void saveConfigurationWithNotice(Ui& ui, ConfigState& config, const FilterSettings& filters,
                                 const SubscriberGroups& groups,
                                 const SubscriberTable& subscribers) {
    UiReporter reporter(ui);
    // A failed save ends here, so the notice appears only for a file that was written.
    if (!saveConfiguration(reporter, config, filters, groups, subscribers)) return;
    setTextColour(ui.screen, WHITE);
    gotoXY(ui.screen, 1, SAVED_NOTICE_ROW);
    writeCentred(ui, "Konfi-File geschrieben.");
    if (ui.settings.soundOn) beepHigh(ui);
    ui.backend.present(ui.screen.image);  // the pause does not poll, which would show it
    ui.backend.sleepMs(SAVED_NOTICE_MS);
}

}  // namespace rz
