#pragma once
// The simulated memory extension (tools/pbxsim_memory.h) on the far side of a real line - the
// master side of a pseudo-terminal pair - answering in a thread of its own, and the headless
// backend whose time slices give it a moment of real time.
//
// The virtual clock runs instantly, but the replies come in real time: a time slice of the
// program first waits (really, at most 20 ms) until bytes are waiting, so no reply wait times
// out while the peer is still answering.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "platform/headless_backend.h"
#include "platform/serial_device.h"
#include "platform/serial_ring.h"
#include "tools/pbxsim_memory.h"

namespace rz {

/// A time slice ends as soon as bytesWaiting, at the latest after 20 ms of real time - while
/// peerBusy says so, or always when it is not set; otherwise it passes at once.
class LineBackend : public HeadlessBackend {
  public:
    std::function<bool()> bytesWaiting;
    std::function<bool()> peerBusy;

    void waitForInput(int timeoutMs) override {
        using namespace std::chrono_literals;
        if (timeoutMs > 0 && bytesWaiting && (!peerBusy || peerBusy())) {
            const auto until = std::chrono::steady_clock::now() + 20ms;
            while (!bytesWaiting() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(50us);
        }
        HeadlessBackend::waitForInput(timeoutMs);
    }
    void sleepMs(int ms) override {
        std::this_thread::sleep_for(std::chrono::microseconds(20));
        HeadlessBackend::sleepMs(ms);
    }
};

/// The memory extension on line, in its own thread until stop(); a real-time deadline of a
/// minute ends it in any case. Its state may be looked at once stop() has returned.
class PeerOnLine {
  public:
    using Clock = std::chrono::steady_clock;

    PeerOnLine(SerialDevice& line, MemoryPeer& peer)
        : line_(line), peer_(peer), thread_([this] { run(); }) {}
    ~PeerOnLine() { stop(); }
    PeerOnLine(const PeerOnLine&) = delete;
    PeerOnLine& operator=(const PeerOnLine&) = delete;

    /// Bytes of the program came in the last second (real time).
    bool busy() const {
        return Clock::now().time_since_epoch().count() - lastBytes_.load() <
               std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)).count();
    }
    void stop() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
    }

  private:
    void run() {
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (!stopping_ && Clock::now() < deadline) {
            std::vector<std::uint8_t> received;
            while (!ringEmpty(line_.ring)) received.push_back(popByte(line_.ring));
            if (received.empty()) {
                std::this_thread::sleep_for(std::chrono::microseconds(50));
                continue;
            }
            lastBytes_ = Clock::now().time_since_epoch().count();
            for (const std::uint8_t byte : peer_.receive(received)) line_.writeByte(byte);
        }
    }

    SerialDevice& line_;
    MemoryPeer& peer_;
    std::atomic<bool> stopping_{false};
    std::atomic<Clock::rep> lastBytes_{0};
    std::thread thread_;
};

}  // namespace rz
