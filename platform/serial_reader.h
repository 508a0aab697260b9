#pragma once
// The reader thread: the serial driver's receive side, in the place of the UART's interrupt
// handler. It moves the bytes of an opened line into the receive ring, drops RTS when only 4
// slots are left, latches line errors, and stops reading while the ring is full (the kernel's
// buffer and RTS hold the rest back), so unread bytes are never overwritten. Each delivery is
// announced to a consumer waiting in waitForBytes (platform/serial_ring.h).

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/serial_ring.h"

namespace rz {

/// What the reader thread needs of an opened line.
class SerialSource {
  public:
    virtual ~SerialSource() = default;
    /// Waits at most timeoutMs for received bytes and reads up to size of them; returns how
    /// many (0 when none came, the line is down, or wake ended the wait early).
    virtual size_t receive(uint8_t* buffer, size_t size, int timeoutMs) = 0;
    /// Flow control: tells the sender to stop (RTS and DTR low); nothing without modem lines.
    virtual void dropRts() = 0;
    /// LINE_* bits of the line errors counted since the last call; 0 = none.
    virtual uint8_t newLineErrors() = 0;
    /// Ends a wait of receive early; may be called from any thread.
    virtual void wake() = 0;
};

class SerialReader {
  public:
    /// Starts the thread; source and ring must outlive the reader.
    SerialReader(SerialSource& source, SerialRing& ring);
    ~SerialReader();
    SerialReader(const SerialReader&) = delete;
    SerialReader& operator=(const SerialReader&) = delete;

    /// Stops the thread and joins it; safe to call more than once.
    void stop();

  private:
    void run();
    void waitWhileFull();

    SerialSource& source_;
    SerialRing& ring_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;  // only for the pause while the ring is full
    std::condition_variable stopped_;
    std::thread thread_;
};

}  // namespace rz
