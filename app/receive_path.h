#pragma once
// The program's side of receiving from the PBX on a COM port: the port is installed at the
// start, RTS is switched on at every pass of the main loop (after the RTS prompt on the first),
// received lines are handed to the line parser while the receive ring holds bytes, and at the
// end the user is reminded to disconnect the PBX before the port is given back with RTS
// passive, so that the PBX keeps its reports until the next start.

#include "app/program.h"
#include "config/config_menu.h"

namespace rz {

/// Start-up: takes the printer targets of the echo from the environment, forgets a serial
/// error left from before and, when the reports come on a COM port, installs and configures it
/// (8N1 at baudRate). RTS stays passive until the main loop
/// switches it on. A port that cannot be opened or set up is reported with message 7.
void startReceivePort(Program& program);

/// One pass of the main loop, receiving on a COM port: when checkPbxPresent finds the PBX,
/// RTS goes active, on the first pass through the RTS prompt (unless "/GORTS" or "/EGS"). When
/// no PBX is found RTS stays as it is and the prompt stays pending.
void switchRtsOn(Program& program);

/// Step 4 of pollInput, receiving on a COM port: hands one line after the other to the PBX
/// line parser while the receive ring holds bytes. Entries go to "RIREZOR.LOG", which the
/// new-data poll takes in at once. True when the store changed meanwhile (a memory printout
/// emptied the charge file): the list is then redrawn even when no entry follows.
bool receivePbxLines(Program& program);

/// The configuration menu's restart after the port, interrupt line or speed changed: the old
/// port is removed, the new one installed and configured; a failure is reported as at the
/// start.
void restartReceivePort(Program& program, const PortChange& change);

/// The exit reminder "Erinnerung" (receiving on a COM port with RTS control, not "/EGS"):
/// waits until a key or a click comes or CTS goes inactive because the PBX was unplugged.
void showExitReminder(Program& program);

/// The last step before the end, receiving on a COM port: removePort leaves RTS passive.
void removeReceivePort(Program& program);

}  // namespace rz
