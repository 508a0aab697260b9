#pragma once
// The configuration of a whole program that receives from a line behind COM1, as the tests
// that run the program against pbxsim, the memory extension or a faulty line set it up.

#include <cstdint>

#include "config/config_record.h"

namespace rz {

/// Receive mode COM1 on IRQ 4 at baud (9600 unless named), with the line ends of firmware 1.
inline void receiveOnCom1(ConfigRecord& config, std::uint16_t baud = 9600) {
    config.receivePort = 1;
    config.comIrq = 4;
    config.baudRate = baud;
    config.firmwareVersion = 1;
}

}  // namespace rz
