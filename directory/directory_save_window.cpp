/*
 * Asks about and carries out the saving of the two directory parts, each with its own change flag
 * and file. offerDirectorySave puts one general question, and only when a flag is set;
 * saveDirectory then asks again for each changed part. The screen is saved first and restored
 * last, so the code between has to run through to the end without returning early.
 */
#include "directory/directory_save_window.h"

#include "directory/speed_dial_file.h"
#include "platform/cp437.h"
#include "ui/ask_yes_no.h"
#include "ui/beep.h"
#include "ui/key_input.h"
#include "ui/mouse_layer.h"
#include "ui/screen.h"
#include "ui/ui_reporter.h"
#include "ui/window.h"

namespace rz {

namespace {

constexpr int SAVED_PAUSE_MS = 1000;
constexpr int NO_DATA_WAIT_SECONDS = 15;

}  // namespace

void saveDirectory(Ui& ui, SpeedDialDirectory& directory, int pbxModel) {
    UiReporter reporter(ui);
    hideMousePointer(ui);
    saveScreen(ui);
    showMousePointer(ui);
    drawWindow(
        ui, {.foreground = 0, .background = 15, .left = 14, .top = 13, .right = 75, .bottom = 22},
        FRAME_PLAIN, "Kurzwahl/Telefonbuch speichern");
    writeLine(ui.screen, "");
    setCursorVisible(ui, true);
    // With neither flag set both questions below are skipped, so this message is all the window
    // shows until a key is pressed or the wait ends.
    if (!directory.directoryChanged && !directory.phoneBookChanged) {
        writeLine(ui.screen, "");
        writeCentredLine(ui, "Keine neuen Daten zu speichern");
        setCursorVisible(ui, false);
        waitForKey(ui, NO_DATA_WAIT_SECONDS);
    }
    if (directory.directoryChanged) {
        const char* question = (directory.directoryParts & PART_ONE)
                                   ? "Wollen Sie das Kurzwahl/Telefonbuch überschreiben [J/N] ? "
                                   : "Wollen Sie ein Kurzwahl/Telefonbuch erzeugen [J/N] ? ";
        if (askYesNo(ui, cp437(question), ui.settings.soundOn)) {
            writeLine(ui.screen, "");
            setCursorVisible(ui, false);
            saveSpeedDialFile(reporter, directory, pbxModel);
        }
    }
    if (directory.phoneBookChanged) {
        // Values 0 and 1 mean that no phone book is present, so the question is about creating
        // one; 2 and 3 ask about overwriting it.
        const char* question = directory.directoryParts < PART_TWO
                                   ? "Wollen Sie das Telefonbuch erzeugen [J/N] ? "
                                   : "Wollen Sie das Telefonbuch überschreiben [J/N] ? ";
        if (askYesNo(ui, cp437(question), ui.settings.soundOn)) {
            writeLine(ui.screen, "");
            setCursorVisible(ui, false);
            savePhoneBookFile(reporter, directory);
            if (ui.settings.soundOn) beepHigh(ui);
            // Keeps the window up for a second, since restoreScreen would otherwise wipe it at
            // once.
            ui.backend.sleepMs(SAVED_PAUSE_MS);
        }
    }
    hideMousePointer(ui);
    restoreScreen(ui);
    showMousePointer(ui);
}

void offerDirectorySave(Ui& ui, SpeedDialDirectory& directory, int pbxModel) {
    if (!directory.directoryChanged && !directory.phoneBookChanged) return;
    if (askYesNo(ui, cp437("Rufnummernzuordnung verändert. Speichern (J/N) ? "),
                 ui.settings.soundOn))
        saveDirectory(ui, directory, pbxModel);
}

}  // namespace rz
