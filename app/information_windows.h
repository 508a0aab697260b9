#pragma once
// The three information windows of the main screen: memory (room for entries, free disk space,
// extended memory, the serial FIFO), interfaces (the COM ports of this machine) and the program
// information (version and where the documentation is).

#include <cstdint>
#include <string_view>

#include "acquisition/serial_port.h"
#include "ui/ui.h"

namespace rz {

/// What the machine has free; figures that cannot be found are 0.
struct MemoryFigures {
    std::int64_t freeMemory = 0;  // bytes the system can still give the program
    std::int64_t freeDisk = 0;    // bytes free on the drive of the current folder
    bool xmsPresent = false;      // extended memory of the DOS kind; a Linux machine has none
    unsigned xmsFreeKb = 0;
};

/// Everything the memory window shows.
struct MemoryInfo {
    MemoryFigures figures;
    int totalCount = 0;  // entries loaded
    int receiveMode = 0;
    bool fifoEnabled = true;  // the FIFO may be used ("/NoFIFO" clears it)
    bool fifoPresent = false;
};

/// The memory the system can still give, from the text of /proc/meminfo: "MemAvailable", or
/// "MemFree" where the kernel gives no estimate; 0 when neither is there.
std::int64_t availableMemory(std::string_view meminfo);

/// Free memory of this machine and free disk space of the current folder.
MemoryFigures measureMemoryFigures();

/// The memory window (Enter or Ctrl-M); closes on a key, a click or after 15 seconds.
void showMemoryInfo(Ui& ui, const MemoryInfo& info);

/// The interface window (Tab or Ctrl-I): every present COM port with the device or network
/// address it stands for and its I/O base address where it has one; closes on a key, a click or
/// after 15 seconds.
void showInterfaceInfo(Ui& ui, const SerialPort& serial);

/// The program information ("?"); closes on a key or a click.
void showProgramInfo(Ui& ui);

}  // namespace rz
