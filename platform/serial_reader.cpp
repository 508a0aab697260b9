#include "platform/serial_reader.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace rz {

namespace {

// A wait for bytes ends after this long even when nothing comes, so that line errors are looked
// at and a stop is noticed even if a wake-up got lost.
constexpr int RECEIVE_WAIT_MS = 100;
// While the ring is full the consumer frees slots without telling anyone; look again this often.
constexpr auto FULL_RING_PAUSE = std::chrono::milliseconds(2);
constexpr size_t CHUNK = 256;

}  // namespace

SerialReader::SerialReader(SerialSource& source, SerialRing& ring)
    : source_(source), ring_(ring), thread_([this] { run(); }) {}

SerialReader::~SerialReader() {
    stop();
}

void SerialReader::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_.store(true);
    }
    stopped_.notify_all();
    source_.wake();
    if (thread_.joinable()) thread_.join();
}

void SerialReader::waitWhileFull() {
    std::unique_lock lock(mutex_);
    while (ringFull(ring_) && !stopping_.load()) {
        // The consumer may have raised RTS just before the last bytes came in; keep it low.
        source_.dropRts();
        stopped_.wait_for(lock, FULL_RING_PAUSE);
    }
}

void SerialReader::run() {
    std::array<uint8_t, CHUNK> chunk{};
    while (!stopping_.load()) {
        waitWhileFull();
        if (stopping_.load()) break;
        // Never read more than fits: what stays in the kernel is held there, not lost.
        const size_t room = static_cast<size_t>(RX_BUFFER_SIZE - 1 - unreadBytes(ring_));
        const size_t count = source_.receive(chunk.data(), std::min(room, CHUNK), RECEIVE_WAIT_MS);
        for (size_t i = 0; i < count; ++i) {
            pushByte(ring_, chunk[i]);  // fits: only this thread adds bytes
            if (unreadBytes(ring_) >= RTS_DROP_UNREAD) source_.dropRts();
        }
        if (count > 0) announceBytes(ring_);  // a consumer waiting for bytes goes on at once
        if (const uint8_t errors = source_.newLineErrors(); errors != 0)
            ring_.lineStatusError.fetch_or(errors);
    }
}

}  // namespace rz
