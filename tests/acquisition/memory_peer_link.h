#pragma once
// The memory-extension link with the simulated memory extension of tools/pbxsim_memory.h
// directly behind it: what the program sends goes to the peer, the peer's replies wait in a
// queue for readFrame. A missing byte fails at once with the driver's time-out text.

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "acquisition/memory_link.h"
#include "platform/cp437.h"
#include "tools/pbxsim_memory.h"

namespace rz {

class PeerLink : public FrameLink {
  public:
    explicit PeerLink(MemoryPeer& peer) : peer_(peer) {}

    void clearReceiveBuffer() override { incoming.clear(); }
    void send(std::span<const std::uint8_t> bytes) override {
        if (onSend) onSend(bytes);
        clearError();
        if (failSends > 0) {
            --failSends;
            setError("OUTPUT: Schreibfehler auf COM1");
            return;
        }
        sent.emplace_back(bytes.begin(), bytes.end());
        const std::vector<std::uint8_t> reply = peer_.receive(bytes);
        incoming.insert(incoming.end(), reply.begin(), reply.end());
    }
    void readFrame(FrameBlock& block) override {
        block[0] = 0;
        if (!takeByte(block[0])) return;
        for (int i = 2; i <= block[0]; ++i) takeByte(block[i - 1]);
    }
    bool errorFlag() const override { return error_; }
    std::string errorText() const override { return text_; }
    void configurePort(std::uint16_t baud) override {
        clearError();
        events.push_back("baud " + std::to_string(baud));
    }
    void setRts(bool on) override { events.push_back(on ? "rts on" : "rts off"); }

    /// The command types of the frames sent, in order (00 for the initialisation).
    std::vector<int> commandTypes() const {
        std::vector<int> types;
        for (const auto& frame : sent) types.push_back(frame.size() > 1 ? frame[1] : -1);
        return types;
    }

    std::deque<std::uint8_t> incoming;
    std::vector<std::vector<std::uint8_t>> sent;                // every frame sent, in order
    std::vector<std::string> events;                            // port settings and RTS, in order
    int failSends = 0;                                          // the next n sends fail
    std::function<void(std::span<const std::uint8_t>)> onSend;  // sees every send first

  private:
    bool takeByte(std::uint8_t& byte) {
        clearError();  // each wait starts without error, as the driver's waits do
        if (incoming.empty()) {
            setError("RS232-READ: Timeout - Empfangspuffer leer");
            return false;
        }
        byte = incoming.front();
        incoming.pop_front();
        return true;
    }
    void clearError() {
        error_ = false;
        text_.clear();
    }
    void setError(const std::string& text) {
        error_ = true;
        text_ = text;
    }

    MemoryPeer& peer_;
    bool error_ = false;
    std::string text_;
};

}  // namespace rz
