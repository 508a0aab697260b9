/*
 * Shows numbered messages and DOS errors in red windows that block until dismissed. The wording
 * comes from the text functions, and the code here lays it out. showMessage also keeps the last
 * message in ui.messages, from where code 0 fetches it again.
 */
#include "ui/error_catalog.h"

#include "base/error_texts.h"
#include "ui/beep.h"
#include "ui/key_input.h"
#include "ui/message_window.h"

namespace rz {

void showMessage(Ui& ui, MessageCode messageCode, std::string_view detail) {
    const int code = static_cast<int>(messageCode);
    const bool repeating = code == 0;
    hideMousePointer(ui);
    saveScreen(ui);
    showMousePointer(ui);
    if (ui.settings.soundOn) beepLow(ui);
    drawWindow(ui,
               {.foreground = 14, .background = 4, .left = 5, .top = 10, .right = 75, .bottom = 13},
               FRAME_PLAIN, repeating ? "Fehler - Wiederholung" : "Fehler - Hinweis");
    setCursorVisible(ui, false);
    writeLine(ui.screen, "");

    const std::vector<std::string> lines = messageLines(ui.messages, code, detail);
    // A repeat is coloured by the code it repeats, not by 0.
    const int shownCode = repeating ? ui.messages.lastMessageCode : code;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The black background starts at the second line and stays for the rest.
        if (i == 1 && isPbxLineMessage(shownCode)) setBackgroundColour(ui.screen, 0);
        // No line break after the last line, as it could scroll the four-row window.
        if (i + 1 < lines.size())
            writeCentredLine(ui, lines[i]);
        else
            writeCentred(ui, lines[i]);
    }
    // A repeat is not stored, or code 0 would replace the message it repeats.
    if (!repeating) rememberMessage(ui.messages, code, detail);
    waitForKey(ui, 15);
    closeWindow(ui);
}

bool showDosError(Ui& ui, int code, std::string_view name) {
    if (code == 0) return true;
    beepLow(ui);
    openWindow(ui,
               {.foreground = 14, .background = 4, .left = 10, .top = 7, .right = 70, .bottom = 11},
               FRAME_PLAIN, "DOS - Fehler");
    writeLine(ui.screen, "");
    if (namedOnOwnLine(code)) {
        setTextColour(ui.screen, 0);
        writeCentredLine(ui, name);
        setTextColour(ui.screen, 14);
    }
    if (code != 500) writeCentredLine(ui, dosErrorText(code, name));
    writeLine(ui.screen, "");
    setTextColour(ui.screen, 15);
    writeCentred(ui, "Weiter mit beliebiger Taste...");
    waitForKey(ui, 0);
    closeWindow(ui);
    return false;
}

}  // namespace rz
