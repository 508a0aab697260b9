#include "tools/pbxsim_output.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/cp437.h"
#include "platform/serial_device.h"

namespace rz {

namespace {

using Clock = std::chrono::steady_clock;

// The platform's text of error, for a UTF-8 terminal.
std::string deviceErrorText(SerialError error) {
    return cp437ToUtf8(serialDeviceErrorText(error));
}

/// A pseudo-terminal master or a serial device, both through the platform's serial layer.
class DeviceOutput final : public PbxOutput {
  public:
    explicit DeviceOutput(std::unique_ptr<SerialDevice> device) : device_(std::move(device)) {}

    bool send(std::string_view bytes, int stallMs) override {
        for (const char c : bytes) {
            const auto deadline = Clock::now() + std::chrono::milliseconds(stallMs);
            // One byte at a time, each after the one before has left: CTS is looked at for
            // every byte, as a UART's transmitter does with hardware flow control.
            while (!(device_->ctsActive() && device_->transmitReady() &&
                     device_->writeByte(static_cast<uint8_t>(c)))) {
                if (Clock::now() > deadline) return false;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        return true;
    }

    void finish(int lingerMs) override {
        const auto deadline = Clock::now() + std::chrono::milliseconds(lingerMs);
        // The kernel hands written bytes on a moment later; only then does the count show them.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(lingerMs, 50)));
        while (device_->outputPending() > 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

  private:
    std::unique_ptr<SerialDevice> device_;
};

}  // namespace

std::unique_ptr<PbxOutput> openPtyOutput(std::string& slavePath, std::string& error) {
    SerialError e = SerialError::None;
    auto device = openPseudoTerminal(slavePath, e);
    if (!device) {
        error = "pseudo-terminal: " + deviceErrorText(e);
        return nullptr;
    }
    return std::make_unique<DeviceOutput>(std::move(device));
}

std::unique_ptr<PbxOutput> openDeviceOutput(const std::string& path, unsigned baud,
                                            std::string& error) {
    SerialDeviceSetting setting;
    setting.path = path;
    SerialError e = SerialError::None;
    auto device = openSerialDevice(setting, e);
    if (device) e = device->configure(LineSettings{baud, 8, 1, 'N'});
    if (e != SerialError::None) {
        error = path + ": " + deviceErrorText(e);
        return nullptr;
    }
    device->setRts(true);  // the PBX is there: the PC sees CTS
    return std::make_unique<DeviceOutput>(std::move(device));
}

std::unique_ptr<TcpOutput> TcpOutput::listenOn(uint16_t port, std::string& error) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const int one = 1;
    socklen_t length = sizeof address;
    if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 1) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        error = "127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
        if (fd >= 0) close(fd);
        return nullptr;
    }
    return std::unique_ptr<TcpOutput>(new TcpOutput(fd, ntohs(address.sin_port)));
}

TcpOutput::~TcpOutput() {
    if (connection_ >= 0) close(connection_);
    close(listener_);
}

bool TcpOutput::accept(int timeoutMs) {
    pollfd p{listener_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    connection_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    return connection_ >= 0;
}

bool TcpOutput::send(std::string_view bytes, int stallMs) {
    while (!bytes.empty()) {
        pollfd p{connection_, POLLOUT, 0};
        if (poll(&p, 1, stallMs) <= 0) return false;
        const ssize_t n = ::send(connection_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

void TcpOutput::finish(int lingerMs) {
    // No more data; the program reads what is on its way and sees the end.
    shutdown(connection_, SHUT_WR);
    const auto deadline = Clock::now() + std::chrono::milliseconds(lingerMs);
    char buffer[256];
    while (Clock::now() < deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{connection_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count()) + 1) <= 0) return;
        if (read(connection_, buffer, sizeof buffer) <= 0) return;  // the program closed
    }
}

}  // namespace rz
