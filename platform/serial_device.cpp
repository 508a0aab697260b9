/*
 * Opens serial lines and moves bytes over them, either through a terminal device set up with
 * termios and modem ioctls or through a raw TCP socket. A setting is parsed from text and then
 * opened, and the resulting line hands itself to a SerialReader as the byte source and its ring as
 * the destination. The program writes bytes and switches RTS while the reader thread calls
 * receive, so what both sides change sits behind a mutex or in an atomic. An eventfd cuts a
 * waiting receive short. The reader has to be gone before the descriptors it polls are closed.
 */
#include "platform/serial_device.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string_view>

#include "platform/cp437.h"
#include "platform/serial_lock.h"
#include "platform/serial_reader.h"

namespace rz {

namespace {

// A TCP connection that failed or dropped is tried again after this pause.
constexpr int RECONNECT_PAUSE_MS = 500;
// One connection attempt waits at most this long for the server.
constexpr int CONNECT_WAIT_MS = 2000;

// Monotonic time, so setting the system clock neither shortens nor stretches the pause between
// connection attempts.
int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Matches exactly, without rounding: 9600 gives B9600, while 14400 returns false and leaves code
// as it was.
bool speedCode(unsigned baud, speed_t& code) {
    struct Speed {
        unsigned baud;
        speed_t code;
    };
    static constexpr Speed SPEEDS[] = {
        {300, B300},     {600, B600},       {1200, B1200},     {2400, B2400},
        {4800, B4800},   {9600, B9600},     {19200, B19200},   {38400, B38400},
        {57600, B57600}, {115200, B115200}, {230400, B230400},
    };
    for (const Speed& s : SPEEDS)
        if (s.baud == baud) {
            code = s.code;
            return true;
        }
    return false;
}

// The result is ORed into c_cflag, so the caller must clear CSIZE first.
tcflag_t wordLength(int dataBits) {
    switch (dataBits) {
        case 6:
            return CS6;
        case 7:
            return CS7;
        case 8:
            return CS8;
        default:
            return CS5;
    }
}

// ENXIO and ENODEV count as not found because the device node can exist with no hardware behind
// it. Busy is kept apart since openSerialDevice then looks for the holder in the lock file.
SerialError openError(int error) {
    switch (error) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
        case ENOTDIR:
            return SerialError::NotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return SerialError::AccessDenied;
        case EBUSY:
            return SerialError::Busy;
        default:
            return SerialError::OpenFailed;
    }
}

/// Raw 8N1, receiver on, no modem-status dependence, RTS/DTR dropped on the last close.
void makeRaw(termios& t) {
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD | HUPCL;
    // With CRTSCTS on, the kernel would switch RTS itself and hold output back on CTS; here setRts
    // and ctsActive leave both to the program.
    t.c_cflag &= ~CRTSCTS;
    // Input counts as readable from the first byte on, with no timer between bytes; the waiting is
    // done by poll.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
}

/// Wakes a thread that waits in poll.
class WakeEvent {
  public:
    // The count starts at 0, which is not signalled. Non-blocking matters for reset, whose read
    // would otherwise hang when nothing was signalled.
    WakeEvent() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~WakeEvent() {
        if (fd_ >= 0) close(fd_);
    }
    WakeEvent(const WakeEvent&) = delete;
    WakeEvent& operator=(const WakeEvent&) = delete;
    int fd() const { return fd_; }
    void signal() {
        // An eventfd takes 8-byte values and adds them to its count. The count stays until it is
        // read, so a signal sent before the other thread reaches poll is not lost.
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(fd_, &one, sizeof one);
    }
    // One read takes the whole count and sets it to 0, so three signals before a wait cause a
    // single wake-up.
    void reset() {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = read(fd_, &count, sizeof count);
    }
    /// Waits until signalled or timeoutMs have passed.
    void wait(int timeoutMs) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) > 0) reset();
    }

  private:
    int fd_;
};

/// A terminal device, or the master side of a pseudo-terminal.
class TerminalLine final : public SerialDevice, public SerialSource {
  public:
    /// termiosFd is the descriptor whose settings count (the held slave of a pseudo-terminal,
    /// else fd itself); heldFd is closed with the line (-1: none).
    TerminalLine(int fd, int termiosFd, int heldFd, SerialDeviceLock lock = {})
        : fd_(fd), termiosFd_(termiosFd), heldFd_(heldFd), lock_(std::move(lock)) {
        int bits = 0;
        // The ioctl serves as a probe: it fails where the line has no modem lines, and the answer
        // then decides what setRts and ctsActive do.
        modemLines_ = ioctl(fd_, TIOCMGET, &bits) == 0;
        // The totals at this moment become the baseline, so errors from before the opening are not
        // reported by newLineErrors.
        countersAvailable_ = ioctl(fd_, TIOCGICOUNT, &counters_) == 0;
        // Started last, because the thread may call receive at once and needs the probes above
        // finished.
        reader_ = std::make_unique<SerialReader>(*this, ring);
    }
    ~TerminalLine() override {
        reader_.reset();  // the thread uses the descriptor: stop it first
        lock_.release();
        close(fd_);
        // For a pseudo-terminal this is the same descriptor as termiosFd_, which is therefore not
        // closed separately.
        if (heldFd_ >= 0) close(heldFd_);
    }

    SerialError configure(const LineSettings& settings) override {
        speed_t code = B0;
        // Checked before the settings are touched, so an unsupported speed leaves the line as it
        // was.
        if (!speedCode(settings.baud, code)) return SerialError::UnsupportedSpeed;
        termios t{};
        if (tcgetattr(termiosFd_, &t) != 0) return SerialError::ConfigureFailed;
        makeRaw(t);
        // makeRaw has left CS8 set, and its bits include those of CS7: without clearing CSIZE, a
        // request for 7 bits would stay at 8.
        t.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD);
        t.c_cflag |= wordLength(settings.dataBits);
        if (settings.stopBits == 2) t.c_cflag |= CSTOPB;
        // PARODD only selects the kind of parity and needs PARENB to take effect. 7 bits with 'E'
        // ends as CS7 | PARENB, with 'O' as CS7 | PARENB | PARODD.
        if (settings.parity == 'O' || settings.parity == 'o') t.c_cflag |= PARENB | PARODD;
        if (settings.parity == 'E' || settings.parity == 'e') t.c_cflag |= PARENB;
        cfsetispeed(&t, code);
        cfsetospeed(&t, code);
        // TCSANOW applies the settings at once, without waiting for queued output to leave.
        return tcsetattr(termiosFd_, TCSANOW, &t) == 0 ? SerialError::None
                                                       : SerialError::ConfigureFailed;
    }

    bool hasFifo() override {
        serial_struct info{};
        // Judged by the transmit side: a UART without a FIFO has size 1, a 16550A has 16. A device
        // that does not answer the ioctl counts as having none.
        return ioctl(fd_, TIOCGSERIAL, &info) == 0 && info.xmit_fifo_size > 1;
    }

    void setRts(bool on) override {
        if (!modemLines_) return;
        std::lock_guard lock(rtsMutex_);
        // The reader thread drops RTS while the program raises it: keep state and line together.
        if (rtsKnown_ && rtsOn_ == on) return;
        // TIOCMBIS and TIOCMBIC change only the bits named here, so the other modem outputs keep
        // their state.
        int bits = TIOCM_RTS | TIOCM_DTR;
        ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits);
        rtsKnown_ = true;
        rtsOn_ = on;
    }

    bool ctsActive() override {
        if (!modemLines_) return true;
        int bits = 0;
        // A failed query counts as inactive, unlike a line without modem lines, which counts as
        // active above.
        return ioctl(fd_, TIOCMGET, &bits) == 0 && (bits & TIOCM_CTS) != 0;
    }

    bool transmitReady() override {
        int queued = 0;
        // Room in the buffer is not enough: one byte still queued makes the line not ready. If the
        // queue cannot be queried, poll alone decides.
        if (ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0) return false;
        pollfd p{fd_, POLLOUT, 0};
        return poll(&p, 1, 0) > 0 && (p.revents & POLLOUT) != 0;
    }

    // The descriptor is non-blocking, so a full output buffer gives false at once and the byte has
    // to be offered again.
    bool writeByte(uint8_t byte) override { return write(fd_, &byte, 1) == 1; }

    // Bytes already in the ring stay there. The flush can fall between poll and read in receive,
    // which then gets EAGAIN and returns 0.
    void discardInput() override { tcflush(fd_, TCIFLUSH); }

    size_t outputPending() override {
        int queued = 0;
        // What is written to the master waits as input of the slave, so the unread bytes are
        // counted on the held slave.
        if (heldFd_ >= 0) return ioctl(heldFd_, TIOCINQ, &queued) == 0 ? queued : 0;
        return ioctl(fd_, TIOCOUTQ, &queued) == 0 ? queued : 0;
    }

    // ---- SerialSource (the reader thread) ----

    size_t receive(uint8_t* buffer, size_t size, int timeoutMs) override {
        pollfd p[2] = {{fd_, POLLIN, 0}, {wake_.fd(), POLLIN, 0}};
        if (poll(p, 2, timeoutMs) <= 0) return 0;
        // A wake goes before data. Bytes that are ready as well stay in the system and are read by
        // the next call.
        if (p[1].revents != 0) {
            wake_.reset();
            return 0;
        }
        // Tested before the hang-up bits, so bytes that arrived before the other side went away
        // are still delivered.
        if ((p[0].revents & POLLIN) != 0) {
            const ssize_t n = read(fd_, buffer, size);
            if (n > 0) {
                // Data shows that the line is back, so the next loss is reported again.
                hungUp_ = false;
                return static_cast<size_t>(n);
            }
            // Nothing after all: the program emptied the system's input meanwhile.
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
        } else if ((p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) == 0) {
            return 0;
        }
        // Hung up (the other side of a pseudo-terminal went away, an adapter was pulled):
        // nothing can come now; pause instead of spinning on the descriptor.
        if (!hungUp_) ring.lineLost.store(true);
        // Remembers the loss, so that lineLost is raised once for each hang-up and not on every
        // pass of the reader.
        hungUp_ = true;
        wake_.wait(timeoutMs);
        return 0;
    }

    // Goes through setRts so that rtsOn_ stays in step with the line; otherwise the program's next
    // setRts(true) would be skipped as already done.
    void dropRts() override { setRts(false); }

    // The kernel keeps running totals, so only a change since the last call tells of an error. If
    // the parity count goes from 3 to 5, LINE_PARITY is set once.
    uint8_t newLineErrors() override {
        if (!countersAvailable_) return 0;
        serial_icounter_struct now{};
        if (ioctl(fd_, TIOCGICOUNT, &now) != 0) return 0;
        uint8_t bits = 0;
        // overrun counts bytes lost in the UART, buf_overrun those lost in the kernel's buffer;
        // both are reported as the same loss.
        if (now.overrun != counters_.overrun || now.buf_overrun != counters_.buf_overrun)
            bits |= LINE_OVERRUN;
        if (now.parity != counters_.parity) bits |= LINE_PARITY;
        if (now.frame != counters_.frame) bits |= LINE_FRAMING;
        if (now.brk != counters_.brk) bits |= LINE_BREAK;
        counters_ = now;
        return bits;
    }

    void wake() override { wake_.signal(); }

  private:
    int fd_;
    int termiosFd_;
    int heldFd_;
    SerialDeviceLock lock_;
    // Set before the reader starts and not changed afterwards, so both threads read it without a
    // lock.
    bool modemLines_ = false;
    bool countersAvailable_ = false;
    serial_icounter_struct counters_{};  // only the reader thread reads and writes them
    bool hungUp_ = false;                // only the reader thread reads and writes it
    std::mutex rtsMutex_;
    // False until the first setRts. Without it, a first setRts(false) would match the default of
    // rtsOn_ and leave a line raised that opening the device had switched on.
    bool rtsKnown_ = false;
    bool rtsOn_ = false;
    WakeEvent wake_;
    std::unique_ptr<SerialReader> reader_;  // last: it runs while the members above exist
};

/// A raw TCP connection to a network serial server; the reader thread makes the connection
/// and makes it again when it drops.
class TcpLine final : public SerialDevice, public SerialSource {
  public:
    TcpLine(std::string host, uint16_t port) : host_(std::move(host)), port_(port) {
        reader_ = std::make_unique<SerialReader>(*this, ring);
    }
    ~TcpLine() override {
        // Once the reader is gone no other thread changes socket_, so it is closed without the
        // mutex.
        reader_.reset();
        if (socket_ >= 0) close(socket_);
    }

    SerialError configure(const LineSettings&) override {
        return SerialError::None;  // the server sets its own line
    }
    bool hasFifo() override { return false; }
    void setRts(bool) override {}
    bool ctsActive() override { return true; }

    bool transmitReady() override {
        // Held during the poll, so the reader thread cannot close the socket meanwhile and let its
        // number pass to another file.
        std::lock_guard lock(socketMutex_);
        if (socket_ < 0) return false;
        pollfd p{socket_, POLLOUT, 0};
        return poll(&p, 1, 0) > 0 && (p.revents & POLLOUT) != 0;
    }

    bool writeByte(uint8_t byte) override {
        std::lock_guard lock(socketMutex_);
        // MSG_NOSIGNAL turns a broken connection into an error where SIGPIPE would end the
        // process; MSG_DONTWAIT makes a full send buffer return false.
        return socket_ >= 0 && send(socket_, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1;
    }

    void discardInput() override {}  // what the network holds is read in arrival order

    size_t outputPending() override { return 0; }

    LinkState linkState() override { return link_.load(); }

    // ---- SerialSource ----

    size_t receive(uint8_t* buffer, size_t size, int timeoutMs) override {
        if (socket_ < 0) {  // only this thread changes socket_
            // Returns no bytes even when the connection succeeds; the next call starts reading.
            connectOnce(timeoutMs);
            return 0;
        }
        pollfd p[2] = {{socket_, POLLIN, 0}, {wake_.fd(), POLLIN, 0}};
        if (poll(p, 2, timeoutMs) <= 0) return 0;
        if (p[1].revents != 0) {
            wake_.reset();
            return 0;
        }
        // A result of 0 means that the server closed the connection in an orderly way; it is
        // handled like a broken one below.
        const ssize_t n = recv(socket_, buffer, size, MSG_DONTWAIT);
        if (n > 0) return static_cast<size_t>(n);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
        dropConnection();  // closed by the server, or broken
        // Raised once for each connection that was made: dropConnection has cleared socket_, and
        // failed attempts do not come here.
        ring.lineLost.store(true);
        return 0;
    }

    void dropRts() override {}
    uint8_t newLineErrors() override { return 0; }
    void wake() override { wake_.signal(); }

  private:
    void dropConnection() {
        // Closing and clearing happen under one lock, so a writer finds either the open socket or
        // -1.
        std::lock_guard lock(socketMutex_);
        close(socket_);
        socket_ = -1;
        link_.store(LinkState::Connecting);
        nextAttemptMs_ = steadyMs() + RECONNECT_PAUSE_MS;
    }

    void connectOnce(int timeoutMs) {
        const int64_t now = steadyMs();
        if (now < nextAttemptMs_) {
            // Waits for the shorter of the two times: with a timeout of 100 ms and 400 ms of pause
            // left, it returns after 100 ms and the caller comes back.
            wake_.wait(static_cast<int>(std::min<int64_t>(timeoutMs, nextAttemptMs_ - now)));
            return;
        }
        // Counted from the start of the attempt. A refusal after 1 ms leaves a pause of about 499
        // ms, while an attempt that used up its 2000 ms may be repeated at once.
        nextAttemptMs_ = now + RECONNECT_PAUSE_MS;
        addrinfo hints{};
        // Both IPv4 and IPv6 addresses are wanted; the loop below tries them in the order returned
        // and stops at the first that connects.
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_NUMERICSERV;
        addrinfo* found = nullptr;
        const std::string service = std::to_string(port_);
        if (getaddrinfo(host_.c_str(), service.c_str(), &hints, &found) != 0) {
            link_.store(LinkState::HostNotFound);
            return;
        }
        int tried = 0, refused = 0;  // refused only when every address refused
        for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
            const int s =
                socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
            // An address family the system does not support is not counted as tried, so it cannot
            // hide that all the others refused.
            if (s < 0) continue;
            ++tried;
            const int error = connectWithin(s, a, CONNECT_WAIT_MS);
            if (error == 0) {
                const int one = 1;
                // Bytes are sent one at a time; without this, small packets would be held back
                // until earlier ones are acknowledged.
                setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                // Taken only to publish the finished socket. Holding it during the connection
                // attempt would block writeByte for as long as the server takes to answer.
                std::lock_guard lock(socketMutex_);
                socket_ = s;
                link_.store(LinkState::Connected);
                break;
            }
            if (error == ECONNREFUSED) ++refused;
            close(s);
        }
        freeaddrinfo(found);
        // If one address refuses and another times out, tried is 2 and refused 1, which gives
        // Unreachable. The state stays until a later attempt ends, so it does not flicker back to
        // Connecting.
        if (socket_ < 0)
            link_.store(tried > 0 && refused == tried ? LinkState::Refused
                                                      : LinkState::Unreachable);
    }

    /// 0 when connected, else the errno of the failure (ETIMEDOUT when no answer came in time,
    /// EINTR when woken).
    int connectWithin(int s, const addrinfo* a, int timeoutMs) {
        if (connect(s, a->ai_addr, a->ai_addrlen) == 0) return 0;
        // On a non-blocking socket EINPROGRESS is the normal start of a connection; other errors
        // are final.
        if (errno != EINPROGRESS) return errno;
        pollfd p[2] = {{s, POLLOUT, 0}, {wake_.fd(), POLLIN, 0}};
        const int ready = poll(p, 2, timeoutMs);
        if (ready == 0) return ETIMEDOUT;
        // The wake event is left signalled, so the wait for any further address ends at once too
        // and a closing line is not held up for each of them.
        if (ready < 0 || p[1].revents != 0) return EINTR;
        int error = 0;
        socklen_t length = sizeof error;
        // POLLOUT only says that the attempt has ended; SO_ERROR tells how, with 0 for success or
        // for instance ECONNREFUSED.
        if (getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
        return error;
    }

    std::string host_;
    uint16_t port_;
    std::mutex socketMutex_;  // the program writes while the reader thread reconnects
    int socket_ = -1;
    std::atomic<LinkState> link_{LinkState::Connecting};
    // Used by the reader thread alone, so it needs no lock. 0 lets the first attempt start without
    // a pause.
    int64_t nextAttemptMs_ = 0;
    WakeEvent wake_;
    std::unique_ptr<SerialReader> reader_;
};

}  // namespace

std::string serialDeviceErrorText(SerialError error) {
    switch (error) {
        case SerialError::None:
            return "";
        case SerialError::BadSetting:
            return cp437("Einstellung ungültig (tcp:HOST:PORT)");
        case SerialError::NotFound:
            return cp437("Gerät nicht gefunden");
        case SerialError::AccessDenied:
            return cp437("Zugriff verweigert");
        case SerialError::Busy:
            return cp437("Gerät belegt");
        case SerialError::NotATerminal:
            return cp437("keine serielle Schnittstelle");
        case SerialError::OpenFailed:
            return cp437("Gerät nicht zu öffnen");
        case SerialError::UnsupportedSpeed:
            return cp437("Baudrate nicht möglich");
        case SerialError::ConfigureFailed:
            return cp437("Einstellung abgelehnt");
    }
    // Reached only by a value outside the enumeration. With no default case, compilers can warn
    // when a new enumerator has no text.
    return "";
}

std::string linkStateText(LinkState state) {
    switch (state) {
        case LinkState::Connected:
        case LinkState::Connecting:
            return "";
        case LinkState::HostNotFound:
            return cp437("Rechner nicht gefunden");
        case LinkState::Refused:
            return cp437("Verbindung abgelehnt");
        case LinkState::Unreachable:
            return cp437("nicht erreichbar");
    }
    return "";
}

SerialDeviceSetting comDeviceSetting(int n, const char* value, SerialError& error) {
    error = SerialError::None;
    SerialDeviceSetting setting;
    setting.path = "/dev/ttyS" + std::to_string(n - 1);
    if (value == nullptr || *value == '\0') return setting;
    const std::string_view text(value);
    // The prefix is compared exactly: "TCP:host:4001" is taken as a device path.
    if (text.substr(0, 4) != "tcp:") {
        setting.path = std::string(text);
        return setting;
    }
    const std::string_view address = text.substr(4);
    // The last colon separates the port, so an IPv6 address keeps its own: "[::1]:4001" gives
    // "[::1]" and "4001".
    const size_t colon = address.rfind(':');
    // Without a colon the host becomes empty, which the check below turns into BadSetting.
    std::string host(address.substr(0, colon == std::string_view::npos ? 0 : colon));
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')  // [::1]
        host = host.substr(1, host.size() - 2);
    const std::string port(colon == std::string_view::npos ? "" : address.substr(colon + 1));
    char* end = nullptr;
    const long number = port.empty() ? 0 : std::strtol(port.c_str(), &end, 10);
    // port.empty() has to come before *end, since end is still null for an empty port. "4001x"
    // fails because end stops at the x, and a number too large for long fails the upper bound.
    if (host.empty() || port.empty() || *end != '\0' || number < 1 || number > 65535) {
        error = SerialError::BadSetting;
        // Removes the default path set at the start, so that a mistyped tcp: value does not end up
        // opening a local device.
        setting.path.clear();
        return setting;
    }
    setting.tcp = true;
    setting.path.clear();
    setting.host = host;
    setting.tcpPort = static_cast<uint16_t>(number);
    return setting;
}

SerialDeviceSetting comDeviceSetting(int n, SerialError& error) {
    const std::string name = "RIREZOR_COM" + std::to_string(n);
    // For n = 2 this reads RIREZOR_COM2; an unset variable comes back as null and so gives the
    // default device.
    return comDeviceSetting(n, std::getenv(name.c_str()), error);
}

std::string serialDeviceName(const SerialDeviceSetting& setting) {
    if (!setting.tcp) return setting.path;
    // The parser removed the brackets; putting them back makes the text readable by
    // comDeviceSetting again: "::1" with port 4001 gives "tcp:[::1]:4001".
    const bool ipv6 = setting.host.find(':') != std::string::npos;
    return "tcp:" + (ipv6 ? "[" + setting.host + "]" : setting.host) + ":" +
           std::to_string(setting.tcpPort);
}

bool serialDevicePresent(const SerialDeviceSetting& setting) {
    if (setting.tcp) return true;
    if (setting.path.empty()) return false;
    // O_NONBLOCK keeps the open from waiting for a carrier, O_NOCTTY keeps the device from
    // becoming the controlling terminal. A device the user may not open, or that is in exclusive
    // use, counts as not present.
    const int fd = open(setting.path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool terminal = isatty(fd) == 1;
    close(fd);
    return terminal;
}

uint16_t serialBaseAddress(const SerialDeviceSetting& setting, const std::string& sysfsTtyFolder) {
    if (setting.tcp) return 0;
    char resolved[PATH_MAX];
    // Follows symbolic links, so that a stable alias leads to the kernel's own device name, under
    // which sysfs lists it.
    if (realpath(setting.path.c_str(), resolved) == nullptr) return 0;
    const std::string device(resolved);
    const std::string name = device.substr(device.rfind('/') + 1);
    std::ifstream file(sysfsTtyFolder + "/" + name + "/port");
    std::string text;
    if (!(file >> text)) return 0;
    char* end = nullptr;
    // Base 16 accepts the 0x prefix: "0x3F8" gives 1016. Trailing characters or a value above
    // 0xFFFF give 0.
    const unsigned long address = std::strtoul(text.c_str(), &end, 16);
    return *end == '\0' && address <= 0xFFFF ? static_cast<uint16_t>(address) : 0;
}

std::unique_ptr<SerialDevice> openSerialDevice(const SerialDeviceSetting& setting,
                                               SerialError& error, int& holderPid,
                                               std::string& lockWarning) {
    error = SerialError::None;
    holderPid = 0;
    lockWarning.clear();
    // Nothing about the connection can be reported through error here; the caller has to follow
    // linkState.
    if (setting.tcp) return std::make_unique<TcpLine>(setting.host, setting.tcpPort);
    const int fd = open(setting.path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = openError(errno);
        // EBUSY: another program set exclusive use; its lock file may name it.
        if (error == SerialError::Busy)
            holderPid = lockFileHolder(setting.path, setting.lockFolder);
        return nullptr;
    }
    termios t{};
    // Besides the check, this fetches the current settings, which makeRaw then alters without
    // touching the speed.
    if (isatty(fd) != 1 || tcgetattr(fd, &t) != 0) {
        close(fd);
        error = SerialError::NotATerminal;
        return nullptr;
    }
    // Locked before anything is changed: the settings belong to the program that holds it.
    SerialDeviceLock lock;
    if (!lock.take(fd, setting.path, setting.lockFolder, holderPid, lockWarning)) {
        close(fd);
        error = SerialError::Busy;
        return nullptr;
    }
    makeRaw(t);
    if (tcsetattr(fd, TCSANOW, &t) != 0) {
        // Every failure after the open must give back what was gained so far; the lock goes first,
        // while its descriptor is still open.
        lock.release();
        close(fd);
        error = SerialError::ConfigureFailed;
        return nullptr;
    }
    // The descriptor serves for both data and settings. The line now owns it and the lock, and
    // gives both up in its destructor.
    return std::make_unique<TerminalLine>(fd, fd, -1, std::move(lock));
}

std::unique_ptr<SerialDevice> openSerialDevice(const SerialDeviceSetting& setting,
                                               SerialError& error, int& holderPid) {
    // Callers of this form do not learn that a stale lock file was taken over.
    std::string lockWarning;
    return openSerialDevice(setting, error, holderPid, lockWarning);
}

std::unique_ptr<SerialDevice> openSerialDevice(const SerialDeviceSetting& setting,
                                               SerialError& error) {
    int holderPid = 0;
    return openSerialDevice(setting, error, holderPid);
}

std::unique_ptr<SerialDevice> openPseudoTerminal(std::string& slavePath, SerialError& error) {
    // Set in advance, so the early returns below need not set it; it is cleared only at the end.
    error = SerialError::OpenFailed;
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master < 0) return nullptr;
    char name[128];
    // The slave cannot be opened before unlockpt. ptsname_r writes to the local buffer, where
    // ptsname would use a shared one.
    if (grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, name, sizeof name) != 0) {
        close(master);
        return nullptr;
    }
    const int slave = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios t{};
    if (slave < 0 || tcgetattr(slave, &t) != 0) {
        if (slave >= 0) close(slave);
        close(master);
        return nullptr;
    }
    // A new pseudo-terminal echoes and edits lines; left so, the peer would get its own bytes back
    // and the program would see altered ones.
    makeRaw(t);
    tcsetattr(slave, TCSANOW, &t);
    slavePath = name;
    error = SerialError::None;
    // The slave is passed twice, once for the settings and once to be held and closed. While it is
    // held, the master sees no hang-up when the program closes its side.
    return std::make_unique<TerminalLine>(master, slave, slave);
}

}  // namespace rz
