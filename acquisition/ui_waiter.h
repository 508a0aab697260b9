#pragma once
// The program's Waiter: its backend's clocks and keyboard.

#include <cstdint>

#include "acquisition/waiter.h"
#include "platform/date_time.h"
#include "ui/ui.h"

namespace rz {

/// The program's waits: its backend's clocks (virtual on the headless backend) and keyboard.
class UiWaiter final : public Waiter {
  public:
    explicit UiWaiter(Ui& ui) : ui_(ui) {}
    int64_t milliseconds() override;
    DateTime now() override;
    bool escapePressed() override;
    void releaseTimeSlice() override;
    void sleepMs(int ms) override;
    void pollInput() override;
    void napMs(int ms) override;

  private:
    Ui& ui_;
};

}  // namespace rz
