#pragma once
// The installed serial port as the memory-extension link uses it.

#include <cstdint>
#include <span>
#include <string>

#include "acquisition/memory_link.h"
#include "acquisition/serial_port.h"
#include "acquisition/waiter.h"

namespace rz {

class SerialFrameLink : public FrameLink {
  public:
    /// port is the receive port in effect (1..4); waiter gives the waits their clock and ESC.
    SerialFrameLink(Waiter& waiter, SerialPort& serial, int port)
        : waiter_(waiter), serial_(serial), port_(port) {}

    void clearReceiveBuffer() override;
    void send(std::span<const std::uint8_t> bytes) override;
    void readFrame(FrameBlock& block) override;
    bool errorFlag() const override { return serial_.serialErrorFlag; }
    std::string errorText() const override { return serial_.serialErrorText; }
    void configurePort(std::uint16_t baud) override;
    void setRts(bool on) override;

  private:
    Waiter& waiter_;
    SerialPort& serial_;
    int port_;
};

}  // namespace rz
