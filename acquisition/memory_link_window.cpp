/*
 * Puts the progress of the memory link on the screen: step texts and the ESC hint go into
 * whichever window is current, while the cable prompt opens its own and holds the link up until
 * waitForKey returns.
 */
#include "acquisition/memory_link_window.h"

#include "ui/key_input.h"
#include "ui/message_window.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace rz {

void LinkWindow::showStep(std::string_view text) {
    clearWindow(ui_.screen);
    writeLine(ui_.screen, "");
    gotoXY(ui_.screen, 1, 3);
    clearToEndOfLine(ui_.screen);
    writeCentred(ui_, text);
}

// Row 5 lies below the step text on row 3; the next showStep clears both.
void LinkWindow::showEscapeHint() {
    gotoXY(ui_.screen, 1, 5);
    writeCentred(ui_, "Abbruch mit ESC");
}

void LinkWindow::askForConfigurationPort() {
    openWindow(
        ui_, {.foreground = 0, .background = 15, .left = 19, .top = 10, .right = 61, .bottom = 15},
        FRAME_PLAIN, "Port - Control");
    writeLine(ui_.screen, "");
    writeCentredLine(ui_, "RTS passiv!");
    writeLine(ui_.screen, "");
    writeCentredLine(ui_, "Bitte verbinden Sie Ihren PC jetzt");
    writeCentredLine(ui_, "mit dem Konfigurationsport der TK-Anlage.");
    waitForKey(ui_, 0);
    closeWindow(ui_);
}

}  // namespace rz
