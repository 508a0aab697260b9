#pragma once
// What the receiving code needs from whoever runs it while it waits: the clocks, the ESC key
// and a pause that gives the processor back. The program answers with its backend and keyboard
// (UiWaiter, acquisition/ui_waiter.h); the screenless receiver with the system's clocks and no
// keyboard.

#include <cstdint>

#include "platform/date_time.h"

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

}  // namespace rz
