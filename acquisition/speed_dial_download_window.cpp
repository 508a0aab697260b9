/*
 * Runs the speed-dial transfer inside its own window. The printer-port settings are restored
 * whatever the operation's outcome, before the window closes.
 */
#include "acquisition/speed_dial_download_window.h"

#include "ui/message_window.h"
#include "ui/screen.h"

namespace rz {

void downloadSpeedDial(Ui& ui, MemoryLink& link) {
    openWindow(ui,
               {.foreground = 0, .background = 15, .left = 20, .top = 8, .right = 60, .bottom = 16},
               FRAME_DISSOLVE, "Kurzwahl Download");
    runMemoryOperation(link, DOWNLOAD_SPEED_DIAL_OP);
    restorePrinterPort(link);
    writeLine(ui.screen, "");
    closeWindow(ui);
}

}  // namespace rz
