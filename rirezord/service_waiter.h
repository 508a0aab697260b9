#pragma once
// The receive waits of the service: the system's clocks, no keyboard, and a short sleep while
// nothing has arrived.

#include "acquisition/waiter.h"

namespace rz {

/// How long the service sleeps while the receive ring is empty.
constexpr int SERVICE_IDLE_MS = 2;

class ServiceWaiter final : public Waiter {
  public:
    int64_t milliseconds() override;
    DateTime now() override;
    bool escapePressed() override { return false; }
    void releaseTimeSlice() override { sleepMs(SERVICE_IDLE_MS); }
    void sleepMs(int ms) override;
};

}  // namespace rz
