#pragma once
// The RTS control window: while RTS is passive the PBX holds its reports back, so the user can
// put the cable onto the PBX's printer port without losing a call.

#include "acquisition/serial_port.h"
#include "ui/ui.h"

namespace rz {

/// Switches RTS of port passive, shows "RTS - Control" until a key (or a click) comes, then
/// drops whatever arrived in the meantime and switches RTS active: the PBX sends what it held.
void showRtsControl(Ui& ui, SerialPort& serial, int port);

}  // namespace rz
