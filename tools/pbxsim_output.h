#pragma once
// Where the PBX simulator's printer-port output goes: a new pseudo-terminal, a serial device
// (sending only while CTS is active, as the PBX holds back while the PC's RTS is low), or one
// TCP connection accepted on the loopback address.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rz {

class PbxOutput {
  public:
    virtual ~PbxOutput() = default;
    /// Sends the bytes in order, each once the line takes it; false when the line took nothing
    /// for stallMs.
    virtual bool send(std::string_view bytes, int stallMs) = 0;
    /// Waits until the other side has taken everything sent, at most lingerMs.
    virtual void finish(int lingerMs) = 0;
};

/// A new pseudo-terminal; slavePath is what the program opens. Null with error set on failure.
std::unique_ptr<PbxOutput> openPtyOutput(std::string& slavePath, std::string& error);

/// A serial device, raw 8N1 at baud, with its own RTS and DTR raised.
std::unique_ptr<PbxOutput> openDeviceOutput(const std::string& path, unsigned baud,
                                            std::string& error);

class TcpOutput : public PbxOutput {
  public:
    /// Listens on 127.0.0.1:port (0: a free port the system chooses).
    static std::unique_ptr<TcpOutput> listenOn(uint16_t port, std::string& error);
    ~TcpOutput() override;
    uint16_t port() const { return port_; }
    /// Takes the first connection; false when none came within timeoutMs.
    bool accept(int timeoutMs);
    bool send(std::string_view bytes, int stallMs) override;
    void finish(int lingerMs) override;

  private:
    TcpOutput(int listener, uint16_t port) : listener_(listener), port_(port) {}
    int listener_;
    int connection_ = -1;
    uint16_t port_;
};

}  // namespace rz
