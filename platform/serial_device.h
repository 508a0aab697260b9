#pragma once
// Serial lines of the operating system: COM1..COM4 are terminal devices (or a network serial
// server spoken to over raw TCP) named by RIREZOR_COM1..RIREZOR_COM4. This is the only place
// that knows termios, the modem-control ioctls and the sockets behind a tcp: setting.
//
// An opened line is a SerialDevice: the driver sends through it and controls RTS, and a reader
// thread behind it fills its receive ring (platform/serial_reader.h). Without modem lines (a
// pseudo-terminal, a TCP connection) CTS counts as active and RTS is ignored.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/serial_ring.h"

namespace rz {

enum class SerialError : uint8_t {
    None,              // the operation succeeded
    BadSetting,        // the RIREZOR_COMn value is "tcp:" without a usable HOST:PORT
    NotFound,          // the device path does not exist or names no device
    AccessDenied,      // the user may not open the device
    Busy,              // another program holds the device (its lock, or exclusive use)
    NotATerminal,      // the path opens, but it is no terminal device
    OpenFailed,        // the device could not be opened for another reason
    UnsupportedSpeed,  // the speed has no equivalent on this system
    ConfigureFailed,   // the driver refused the line settings
};

/// The text of error as the open and set-up messages show it (code page 437); empty for None.
std::string serialDeviceErrorText(SerialError error);

/// Where COMn is: a terminal device path, or host and port of a network serial server.
struct SerialDeviceSetting {
    bool tcp = false;
    std::string path;
    std::string host;
    uint16_t tcpPort = 0;
    /// Where the lock file of a device goes; empty: the system's lock folder.
    std::string lockFolder;
};

/// The setting of COMn (n 1..4) from value, the text of RIREZOR_COMn: "tcp:HOST:PORT" or a
/// device path; null or empty gives the default /dev/ttyS<n-1>. A tcp: value without a host or
/// with a port outside 1..65535 sets error to BadSetting and names no device (an empty path).
SerialDeviceSetting comDeviceSetting(int n, const char* value, SerialError& error);
/// The same for the value in the environment.
SerialDeviceSetting comDeviceSetting(int n, SerialError& error);

/// What the setting names, as the user wrote it: the device path or "tcp:HOST:PORT" (an IPv6
/// host in brackets); empty for a setting that names no device.
std::string serialDeviceName(const SerialDeviceSetting& setting);

/// True for a tcp: setting and for a path that opens as a terminal device.
bool serialDevicePresent(const SerialDeviceSetting& setting);

/// The I/O base address the kernel reports for the device (its "port" file in sysfsTtyFolder),
/// 0 when it has none (TCP, pseudo-terminals, USB adapters).
uint16_t serialBaseAddress(const SerialDeviceSetting& setting,
                           const std::string& sysfsTtyFolder = "/sys/class/tty");

struct LineSettings {
    unsigned baud = 9600;
    int dataBits = 8;   // 5..8; any other value gives 5, as the UART's word-length bits do
    int stopBits = 1;   // 2 gives two stop bits, anything else one
    char parity = 'N';  // 'O'/'o' odd, 'E'/'e' even, anything else none
};

/// Whether an opened line can carry bytes: a terminal device always can, a tcp: line once its
/// connection is made. After a failed attempt the next one follows by itself.
enum class LinkState : uint8_t {
    Connected,     // bytes can come
    Connecting,    // the first attempt, or the first after a drop, has not ended yet
    HostNotFound,  // the last attempt failed: the host name does not resolve
    Refused,       // the last attempt failed: nothing listens at the port
    Unreachable,   // the last attempt failed: no answer in time, or no route to the host
};

/// Why the last attempt failed (code page 437); empty for Connected and Connecting.
std::string linkStateText(LinkState state);

/// One opened line. The ring is filled by the device's reader thread (by the test itself for
/// a fake device) and emptied by the driver.
class SerialDevice {
  public:
    virtual ~SerialDevice() = default;

    SerialRing ring;

    /// Speed and line format, raw 8-bit data. Nothing changes when an error is returned.
    virtual SerialError configure(const LineSettings& settings) = 0;
    /// The UART keeps received bytes in a FIFO (a 16550 or later).
    virtual bool hasFifo() = 0;
    /// RTS and DTR together, as the UART's modem control register switches them.
    virtual void setRts(bool on) = 0;
    virtual bool ctsActive() = 0;
    /// A byte written now goes out at once: everything written before has left the system.
    virtual bool transmitReady() = 0;
    /// Writes one byte without waiting; false when it was not taken.
    virtual bool writeByte(uint8_t byte) = 0;
    /// Drops what the system has received and the reader thread has not yet taken.
    virtual void discardInput() = 0;
    /// Bytes written that the other side has not yet taken (for a pseudo-terminal: not yet
    /// read by the program at the other end); 0 where the system cannot tell.
    virtual size_t outputPending() = 0;
    /// How the connection stands; may be called from any thread.
    virtual LinkState linkState() { return LinkState::Connected; }
};

/// Opens a terminal device (raw 8N1, the speed as it was until configure) or starts the
/// connection to a network serial server (made, and made again after it drops, in the
/// background: the call never waits for the network; linkState tells how it goes). Null with
/// error set on failure.
///
/// A device is locked for the program while it is open (platform/serial_lock.h): one that
/// another program holds gives Busy, with holderPid naming that program where the system
/// tells (else 0). A stale lock file taken over is told by lockWarning (empty: none; the texts
/// of SerialDeviceLock::take). A tcp: line has no device to lock: the server decides who may
/// connect.
std::unique_ptr<SerialDevice> openSerialDevice(const SerialDeviceSetting& setting,
                                               SerialError& error, int& holderPid,
                                               std::string& lockWarning);
std::unique_ptr<SerialDevice> openSerialDevice(const SerialDeviceSetting& setting,
                                               SerialError& error, int& holderPid);
std::unique_ptr<SerialDevice> openSerialDevice(const SerialDeviceSetting& setting,
                                               SerialError& error);

/// The master side of a new pseudo-terminal pair, for a peer that stands in for the PBX; the
/// program opens slavePath as its serial device. The slave is set to raw 8N1 and held open, so
/// bytes written before the program opens it arrive unchanged and outputPending counts what
/// the program has not read yet.
std::unique_ptr<SerialDevice> openPseudoTerminal(std::string& slavePath, SerialError& error);

}  // namespace rz
