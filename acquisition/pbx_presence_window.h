#pragma once
// The windows that ask about a PBX that does not answer on the receive port by CTS.

#include "acquisition/serial_port.h"
#include "ui/ui.h"

namespace rz {

/// True when a PBX answers on port by CTS, after message 9 and, if still nothing, when the
/// user chooses to ignore it (which clears ctsCheckEnabled for the rest of the run). Clears
/// rtsPromptPending when CTS came during message 9 or the state is ignored.
bool checkPbxPresent(Ui& ui, SerialPort& serial, int port, bool& ctsCheckEnabled,
                     bool& rtsPromptPending);

}  // namespace rz
