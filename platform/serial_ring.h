#pragma once
// The receive ring of the serial driver: one producer (the reader thread, in place of the UART's
// interrupt handler) and one consumer (the main program). Each index has exactly one writer and
// is published with release/acquire, so no lock is needed: the producer stores the byte before
// it moves rxHead, the consumer takes the byte before it moves rxTail. A consumer that has
// nothing to do may sleep in waitForBytes until the producer announces new bytes.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace rz {

constexpr int RX_BUFFER_SIZE = 1024;
/// The producer drops RTS when only 4 slots are left, i.e. at 1020 unread bytes.
constexpr int RTS_DROP_UNREAD = RX_BUFFER_SIZE - 4;
/// The consumer raises RTS again once fewer than 511 bytes are unread.
constexpr int RTS_RAISE_BELOW = 511;

// Bits of lineStatusError, as a UART's line status register reports the errors.
constexpr uint8_t LINE_OVERRUN = 0x02;
constexpr uint8_t LINE_PARITY = 0x04;
constexpr uint8_t LINE_FRAMING = 0x08;
constexpr uint8_t LINE_BREAK = 0x10;

struct SerialRing {
    std::array<uint8_t, RX_BUFFER_SIZE> bytes{};
    std::atomic<uint16_t> rxHead{0};  // next slot the producer writes; only the producer moves it
    std::atomic<uint16_t> rxTail{0};  // next slot the consumer takes; only the consumer moves it
    // Line errors seen by the producer since the consumer last took them; 0 = none.
    std::atomic<uint8_t> lineStatusError{0};
    // Set by the producer when the line went away (a pseudo-terminal's other side closed, an
    // adapter pulled, a network connection dropped); taken once by the consumer, which reports it.
    std::atomic<bool> lineLost{false};
    // The consumer's wait for bytes: the producer counts its announcements under the mutex,
    // so that one made while the consumer is about to wait still ends that wait.
    std::mutex arrivalMutex;
    std::condition_variable arrival;
    uint32_t announcements = 0;  // guarded by arrivalMutex
};

/// Bytes stored and not yet taken: 0..RX_BUFFER_SIZE-1 (head = tail is the empty ring, so one
/// slot always stays free).
inline int unreadBytes(const SerialRing& ring) {
    const int head = ring.rxHead.load(std::memory_order_acquire);
    const int tail = ring.rxTail.load(std::memory_order_acquire);
    return (head - tail + RX_BUFFER_SIZE) % RX_BUFFER_SIZE;
}

inline bool ringEmpty(const SerialRing& ring) {
    return unreadBytes(ring) == 0;
}

inline bool ringFull(const SerialRing& ring) {
    return unreadBytes(ring) == RX_BUFFER_SIZE - 1;
}

/// Producer: stores one byte; false (nothing stored) when the ring is full, so unread bytes are
/// never overwritten.
inline bool pushByte(SerialRing& ring, uint8_t byte) {
    const uint16_t head = ring.rxHead.load(std::memory_order_relaxed);
    const uint16_t next = (head + 1) % RX_BUFFER_SIZE;
    if (next == ring.rxTail.load(std::memory_order_acquire)) return false;
    ring.bytes[head] = byte;
    ring.rxHead.store(next, std::memory_order_release);
    return true;
}

/// Producer: wakes a consumer waiting in waitForBytes; called after the bytes are stored.
inline void announceBytes(SerialRing& ring) {
    {
        std::lock_guard lock(ring.arrivalMutex);
        ++ring.announcements;
    }
    ring.arrival.notify_all();
}

/// Consumer: true at once when the ring holds a byte, else waits at most timeoutMs for the
/// producer's announceBytes and is true when it came; false when the time ran out first.
inline bool waitForBytes(SerialRing& ring, int timeoutMs) {
    std::unique_lock lock(ring.arrivalMutex);
    if (!ringEmpty(ring)) return true;
    const uint32_t seen = ring.announcements;
    return ring.arrival.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [&ring, seen] { return ring.announcements != seen; });
}

/// Consumer: takes the oldest byte. The ring must not be empty.
inline uint8_t popByte(SerialRing& ring) {
    const uint16_t tail = ring.rxTail.load(std::memory_order_relaxed);
    const uint8_t byte = ring.bytes[tail];
    ring.rxTail.store((tail + 1) % RX_BUFFER_SIZE, std::memory_order_release);
    return byte;
}

/// Consumer: drops every unread byte. Only rxTail moves, so a producer storing at the same time
/// is never disturbed (a byte it stores just now stays).
inline void discardUnread(SerialRing& ring) {
    ring.rxTail.store(ring.rxHead.load(std::memory_order_acquire), std::memory_order_release);
}

}  // namespace rz
