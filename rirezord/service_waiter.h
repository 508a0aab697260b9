#pragma once
// The receive waits of the service: the system's clocks, no keyboard, and a pause while nothing
// has arrived that the line's reader thread ends as soon as bytes come.

#include "acquisition/serial_port.h"
#include "acquisition/waiter.h"

namespace rz {

/// The longest pause of the service while nothing has arrived: timers and a stop are looked at
/// after it.
constexpr int SERVICE_IDLE_MS = 20;

/// Tests derive from it for a clock of their own.
class ServiceWaiter : public Waiter {
  public:
    virtual ~ServiceWaiter() = default;
    int64_t milliseconds() override;
    DateTime now() override;
    bool escapePressed() override { return false; }
    /// Returns when the watched line has bytes, SERVICE_IDLE_MS at most; without an open line
    /// it sleeps SERVICE_IDLE_MS.
    void releaseTimeSlice() override;
    void sleepMs(int ms) override;
    /// The port whose installed line ends releaseTimeSlice; null: none. It must outlive the
    /// watching.
    void watch(const SerialPort* serial) { serial_ = serial; }

  private:
    const SerialPort* serial_ = nullptr;
};

}  // namespace rz
