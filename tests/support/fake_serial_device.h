#pragma once
// A serial line without a system behind it, for tests, benchmarks and fuzz targets that drive
// the receive path: the caller fills its receive ring as the reader thread would. It takes every
// byte sent, CTS is always active and it never has anything pending.

#include <cstddef>
#include <cstdint>

#include "platform/serial_device.h"

namespace rz {

class RingOnlyDevice : public SerialDevice {
  public:
    SerialError configure(const LineSettings&) override { return SerialError::None; }
    bool hasFifo() override { return false; }
    void setRts(bool) override {}
    bool ctsActive() override { return true; }
    bool transmitReady() override { return true; }
    bool writeByte(uint8_t) override { return true; }
    void discardInput() override {}
    size_t outputPending() override { return 0; }
};

}  // namespace rz
