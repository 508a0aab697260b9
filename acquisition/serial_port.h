#pragma once
// The serial driver of the program: one installed port COM1..COM4 (platform/serial_device.h says
// which device each one is), a reader thread that fills the 1024-byte receive ring in place of
// the UART's interrupt handler, sending by polling, RTS as receive flow control, and every
// failure reported as serialErrorFlag plus serialErrorText for the caller to show.
//
// Receive waits run on the clock of a Waiter (acquisition/waiter.h) and give the processor back
// while nothing has arrived: the program's waits take no real time on the headless backend, and
// the screenless receiver reads the same way without a screen. All texts are code page 437.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "acquisition/waiter.h"
#include "platform/serial_device.h"

namespace rz {

/// A receive wait ends after 4 s of the seconds clock: 3 to 4 s of silence.
constexpr int RECEIVE_WAIT_SECONDS = 4;
/// Transmit readiness is looked at this many times, 1 ms apart.
constexpr int TRANSMIT_POLLS = 1000;
/// The longest line readLine and readEscapedLine collect.
constexpr size_t MAX_LINE = 255;
constexpr size_t SERIAL_ERROR_TEXT_SIZE = 80;

/// What the program knows of COMn from the start: its device, whether it is there and the base
/// address the interface window shows.
struct SerialPortEntry {
    SerialDeviceSetting setting;
    bool present = false;
    uint16_t baseAddress = 0;
};
using SerialPortTable = std::array<SerialPortEntry, 4>;

/// Reads RIREZOR_COM1..RIREZOR_COM4 and looks once at each device (at program start).
SerialPortTable scanSerialPorts();

/// Opens a device; holderPid names the program that holds a Busy one (0: unknown).
using SerialDeviceOpener = std::function<std::unique_ptr<SerialDevice>(
    const SerialDeviceSetting&, SerialError&, int& holderPid)>;

struct SerialPort {
    SerialPortTable ports{};  // COM1..COM4; absent until scanned
    SerialDeviceOpener openDevice = [](const SerialDeviceSetting& setting, SerialError& error,
                                       int& holderPid) {
        return openSerialDevice(setting, error, holderPid);
    };
    int activePort = 1;                    // the port of the last installPort
    std::unique_ptr<SerialDevice> device;  // the installed line; none when not open
    bool fifoPresent = false;              // found at configurePort
    bool serialErrorFlag = false;
    std::string serialErrorText;  // the reason; empty when none
};

/// Port 1..4 whose device is there; false for any other number.
bool portPresent(const SerialPort& serial, int port);
/// The base address of a present port, 0 when the system names none.
uint16_t portBaseAddress(const SerialPort& serial, int port);

/// Opens the device of port (a port outside 1..4 means COM1) with RTS off and an empty ring.
/// The interrupt line belongs to the kernel's driver and is not used. When a present device
/// cannot be opened, serialErrorFlag is set with the reason and the port stays without a line;
/// a device that another program holds is named with that program's PID where it is known.
void installPort(SerialPort& serial, int port, int irq);
/// Speed and line format (a port outside 1..4 means COM1); RTS stays off, the ring is emptied
/// and what the system had received is dropped. A refused setting sets serialErrorFlag.
void configurePort(SerialPort& serial, int port, unsigned baud, int dataBits, int stopBits,
                   char parity);
/// RTS (and DTR) of the installed port; nothing for any other.
void setRts(SerialPort& serial, int port, bool on);
/// Drops everything received so far (system buffer and ring) and leaves RTS off.
void resetReceiver(SerialPort& serial, int port);
/// CTS of the installed port; false for a port without a line.
bool ctsActive(SerialPort& serial, int port);
/// The ring holds at least one byte.
bool dataAvailable(const SerialPort& serial);
/// True once after the line went away (set by the reader); sets serialErrorFlag with its text.
bool takeLineLost(SerialPort& serial);
void clearReceiveBuffer(SerialPort& serial);
/// Takes one byte of the ring and raises RTS once fewer than 511 bytes are left unread. The
/// caller has made sure the ring is not empty (an empty ring gives 0 and stays as it is).
uint8_t readByte(SerialPort& serial);

/// Waits for a byte in the ring (3 to 4 s); false with serialErrorFlag and the reason otherwise.
bool waitForByte(Waiter& waiter, SerialPort& serial);

/// Element 0 holds the frame length L; elements 1..L-1 the bytes after it.
using FrameBlock = std::array<uint8_t, 256>;
/// Reads one length-prefixed frame into block. Only elements 0..L-1 are written; the first
/// byte that does not come in time ends the frame (serialErrorFlag set), leaving it and the
/// elements after it as they were.
void readFrame(Waiter& waiter, SerialPort& serial, FrameBlock& block);
/// One line ending in LF CR NUL (firmware 1), without its end; empty when it was cut off by an
/// error (serialErrorFlag set) or had no LF CR within 255 bytes. Silence before the first byte
/// is waited through: call it when dataAvailable. Silence after nothing but NUL filler ends
/// the line (empty) after one receive wait without an error.
std::string readLine(Waiter& waiter, SerialPort& serial);
/// One line ending in LF CR, or ended by a control byte E1h..E8h that stays in it (firmware
/// 2); the first E0h escape is decoded.
std::string readEscapedLine(Waiter& waiter, SerialPort& serial);

/// Polls up to 1000 times, 1 ms apart, until a byte can be sent (with CTS when withCts); ESC
/// ends the wait.
bool waitTransmitReady(Waiter& waiter, SerialPort& serial, int port, bool withCts);
/// Sends the bytes to port; on a failure the text names the installed port.
void sendBytes(Waiter& waiter, SerialPort& serial, int port, std::span<const uint8_t> bytes);

/// Closes the installed port, leaving RTS passive (the PBX keeps its reports) and stopping the
/// reader thread. irq is not used (see installPort).
void removePort(SerialPort& serial, int port, int irq);

}  // namespace rz
