/*
 * Keeps RTS passive for as long as a prompt window waits for a key, then empties the receiver and
 * raises the line again.
 */
#include "app/rts_control.h"

#include "ui/key_input.h"
#include "ui/message_window.h"
#include "ui/screen.h"
#include "ui/ui.h"
#include "ui/window.h"

namespace rz {

void showRtsControl(Ui& ui, SerialPort& serial, int port) {
    setRts(serial, port, false);
    openWindow(
        ui, {.foreground = 0, .background = 15, .left = 22, .top = 10, .right = 58, .bottom = 15},
        FRAME_PLAIN, "RTS - Control");
    writeLine(ui.screen, "");
    writeCentredLine(ui, "RTS jetzt passiv!");
    writeLine(ui.screen, "");
    writeCentredLine(ui, "Bitte verbinden Sie Ihren PC jetzt");
    writeCentredLine(ui, "mit dem Druckerport der TK-Anlage.");
    waitForKey(ui, 0);
    closeWindow(ui);
    // Bytes that came while the cable was being plugged in may be garbled.
    resetReceiver(serial, port);
    // This has to come after the reset: raised earlier, reports that arrive at once could be
    // discarded with the garbled bytes.
    setRts(serial, port, true);
}

}  // namespace rz
