#include "acquisition/pbx_presence_window.h"

#include "base/message_code.h"
#include "platform/cp437.h"
#include "ui/ask_yes_no.h"
#include "ui/error_catalog.h"

namespace rz {

bool checkPbxPresent(Ui& ui, SerialPort& serial, int port, bool& ctsCheckEnabled,
                     bool& rtsPromptPending) {
    if (!ctsCheckEnabled) return true;
    if (ctsActive(serial, port)) return true;
    showMessage(ui, MessageCode::NoPbxConnected);
    if (ctsActive(serial, port)) {
        rtsPromptPending = false;
        return true;
    }
    if (!askYesNo(ui, cp437("TK-Anlage nicht gefunden, Status ignorieren [J/N] ? "),
                  ui.settings.soundOn))
        return false;
    ctsCheckEnabled = false;
    rtsPromptPending = false;
    return true;
}

}  // namespace rz
