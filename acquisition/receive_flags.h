#pragma once
// The program's switches of receiving from the PBX and where the cable is: set by the command
// line and Ctrl-D, changed by the RTS prompt, the configuration port's sign and the memory
// extension. The program keeps them for its receive path (app/receive_path.h); the line parser
// reads the printer echo and moves the cable (acquisition/program_line_effects.h).

namespace rz {

struct ReceiveFlags {
    bool fifoEnabled = true;             // the 16550 FIFO may be used ("/NoFIFO" clears it)
    bool ctsCheckEnabled = true;         // "/NOCTS" clears it
    bool rtsControlEnabled = true;       // "/GORTS" clears it
    bool configPortOnly = false;         // "/EGS" sets it
    bool parallelPrint = false;          // Ctrl-D: received PBX lines are printed as well
    bool rtsPromptPending = true;        // the RTS prompt is still to come on the first pass
    bool connectedToPrinterPort = true;  // the cable is on the PBX's printer port
};

}  // namespace rz
