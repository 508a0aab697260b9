#pragma once
// What the receiving code needs from whoever runs it while it waits: the clocks, the ESC key
// and a pause that gives the processor back. The program answers with its backend and keyboard
// (UiWaiter); the screenless receiver with the system's clocks and no keyboard.

#include <cstdint>

#include "platform/date_time.h"
#include "ui/ui.h"

namespace rz {

class Waiter {
  public:
    /// A monotonic millisecond count.
    virtual int64_t milliseconds() = 0;
    /// Date and time of day.
    virtual DateTime now() = 0;
    /// A key is waiting and it is ESC; any other waiting key is read and lost.
    virtual bool escapePressed() = 0;
    /// Blocks until input, serial data or about 50 ms have passed.
    virtual void releaseTimeSlice() = 0;
    virtual void sleepMs(int ms) = 0;
    /// Takes in keys that have arrived, without waiting (the transmit polls); a waiter without
    /// a keyboard has none.
    virtual void pollInput() {}
    /// A pause of the transmit polls, without bringing the screen up to date first.
    virtual void napMs(int ms) { sleepMs(ms); }

  protected:
    ~Waiter() = default;
};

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
