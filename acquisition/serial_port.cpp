#include "acquisition/serial_port.h"

#include "base/hex_text.h"
#include "platform/cp437.h"
#include "ui/time_slice.h"

namespace rz {

namespace {

constexpr std::string_view LINE_END{"\n\r", 2};
constexpr std::string_view LINE_END_FIRMWARE_1{"\n\r\0", 3};
constexpr uint8_t ESCAPE_BYTE = 0xE0;
constexpr uint8_t FIRST_CONTROL_BYTE = 0xE1;  // E1h..E8h: one-byte answers and end marks
constexpr uint8_t LAST_CONTROL_BYTE = 0xE8;

int portOrFirst(int port) {
    return port >= 1 && port <= 4 ? port : 1;
}

/// The line of port when it is the installed one.
SerialDevice* lineOf(SerialPort& serial, int port) {
    return port == serial.activePort ? serial.device.get() : nullptr;
}

void setError(SerialPort& serial, std::string text) {
    serial.serialErrorFlag = true;
    serial.serialErrorText = text.substr(0, SERIAL_ERROR_TEXT_SIZE);
}

void clearError(SerialPort& serial) {
    serial.serialErrorFlag = false;
    serial.serialErrorText.clear();
}

std::string writeErrorText(int port) {
    return "OUTPUT: Schreibfehler auf COM" + std::to_string(port);
}

/// The text of the line errors, the later tests replacing the earlier ones: overrun wins over
/// parity, parity over framing.
std::string lineErrorText(uint8_t lineStatus) {
    std::string text;
    if (lineStatus & LINE_FRAMING) text = cp437("RS232-READ: Übertragungsfehler");
    if (lineStatus & LINE_PARITY) text = cp437("RS232-READ: Paritätsfehler");
    if (lineStatus & LINE_OVERRUN) text = cp437("RS232-READ: Empfänger-Überlauf");
    if (text.empty()) text = "RS232-READ: Unbekannter Fehler " + hexByte(lineStatus);
    return text;
}

}  // namespace

SerialPortTable scanSerialPorts() {
    SerialPortTable table;
    for (int n = 1; n <= 4; ++n) {
        SerialPortEntry& entry = table[n - 1];
        SerialError error = SerialError::None;
        entry.setting = comDeviceSetting(n, error);
        entry.present = error == SerialError::None && serialDevicePresent(entry.setting);
        entry.baseAddress = entry.present ? serialBaseAddress(entry.setting) : 0;
    }
    return table;
}

bool portPresent(const SerialPort& serial, int port) {
    return port >= 1 && port <= 4 && serial.ports[port - 1].present;
}

uint16_t portBaseAddress(const SerialPort& serial, int port) {
    return portPresent(serial, port) ? serial.ports[port - 1].baseAddress : 0;
}

void installPort(SerialPort& serial, int port, int /*irq*/) {
    port = portOrFirst(port);
    serial.device.reset();  // one port at a time
    serial.activePort = port;
    if (!portPresent(serial, port)) return;
    SerialError error = SerialError::None;
    int holderPid = 0;
    serial.device = serial.openDevice(serial.ports[port - 1].setting, error, holderPid);
    if (!serial.device) {
        std::string reason = serialDeviceErrorText(error);
        if (error == SerialError::Busy && holderPid != 0)
            reason += " durch Prozess " + std::to_string(holderPid);
        setError(serial, "RS232-OPEN: COM" + std::to_string(port) + " - " + reason);
        return;
    }
    serial.device->ring.lineStatusError.store(0);
    serial.device->setRts(false);
    clearReceiveBuffer(serial);
}

void configurePort(SerialPort& serial, int port, unsigned baud, int dataBits, int stopBits,
                   char parity) {
    SerialDevice* line = lineOf(serial, portOrFirst(port));
    if (line == nullptr) return;
    line->ring.lineStatusError.store(0);
    const SerialError error = line->configure(LineSettings{baud, dataBits, stopBits, parity});
    if (error != SerialError::None)
        setError(serial, "RS232-INIT: COM" + std::to_string(serial.activePort) + " - " +
                             serialDeviceErrorText(error));
    line->setRts(false);
    line->discardInput();
    // The kernel's driver runs the UART's FIFO whenever the chip has one.
    serial.fifoPresent = line->hasFifo();
    clearReceiveBuffer(serial);
}

void setRts(SerialPort& serial, int port, bool on) {
    if (SerialDevice* line = lineOf(serial, port)) line->setRts(on);
}

void resetReceiver(SerialPort& serial, int port) {
    SerialDevice* line = lineOf(serial, port);
    if (line == nullptr) return;
    line->setRts(false);
    line->discardInput();
    clearReceiveBuffer(serial);
}

bool ctsActive(SerialPort& serial, int port) {
    SerialDevice* line = lineOf(serial, port);
    return line != nullptr && line->ctsActive();
}

bool dataAvailable(const SerialPort& serial) {
    return serial.device && !ringEmpty(serial.device->ring);
}

bool takeLineLost(SerialPort& serial) {
    if (!serial.device || !serial.device->ring.lineLost.exchange(false)) return false;
    setError(serial,
             "RS232-READ: Verbindung unterbrochen (COM" + std::to_string(serial.activePort) + ")");
    return true;
}

void clearReceiveBuffer(SerialPort& serial) {
    if (serial.device) discardUnread(serial.device->ring);
}

uint8_t readByte(SerialPort& serial) {
    if (!dataAvailable(serial)) return 0;
    SerialRing& ring = serial.device->ring;
    const uint8_t byte = popByte(ring);
    // The true count of unread bytes, also when the indices have wrapped around.
    if (unreadBytes(ring) < RTS_RAISE_BELOW) serial.device->setRts(true);
    return byte;
}

bool waitForByte(Waiter& waiter, SerialPort& serial) {
    clearError(serial);
    // Whole seconds, as the seconds clock counts them, on the monotonic clock of the waiter.
    const int64_t deadline = waiter.milliseconds() / 1000 + RECEIVE_WAIT_SECONDS;
    bool available = false, escape = false, timedOut = false;
    uint8_t lineStatus = 0;
    for (;;) {
        available = dataAvailable(serial);
        escape = waiter.escapePressed();
        timedOut = waiter.milliseconds() / 1000 >= deadline;
        lineStatus = serial.device ? serial.device->ring.lineStatusError.load() : 0;
        if (available || escape || timedOut || lineStatus != 0) break;
        waiter.releaseTimeSlice();
    }
    if (!escape && !timedOut && lineStatus == 0) return true;
    std::string text;
    if (escape) text = "ESC - Empfang abgebrochen";
    if (timedOut) text = "RS232-READ: Timeout - Empfangspuffer leer";
    if (lineStatus != 0) {
        text = lineErrorText(lineStatus);
        serial.device->ring.lineStatusError.fetch_and(static_cast<uint8_t>(~lineStatus));
    }
    setError(serial, text);
    return false;
}

void readFrame(Waiter& waiter, SerialPort& serial, FrameBlock& block) {
    block[0] = 0;
    if (!waitForByte(waiter, serial)) return;
    const uint8_t length = readByte(serial);
    block[0] = length;
    // The first byte that does not come in time ends the frame: a damaged length byte must not
    // hold the program for one receive wait per missing byte.
    for (int i = 2; i <= length; ++i) {
        if (!waitForByte(waiter, serial)) return;
        block[i - 1] = readByte(serial);
    }
}

std::string readLine(Waiter& waiter, SerialPort& serial) {
    std::string line;
    for (;;) {
        if (waitForByte(waiter, serial)) {
            line.push_back(static_cast<char>(readByte(serial)));
        } else if (line.empty()) {
            clearError(serial);  // silence before a line is no error
            continue;
        } else {
            // Silence after NUL filler is no error either, but it ends the wait like any other
            // receive time-out, so that a silent PBX cannot hold the program.
            if (line.find_first_not_of('\0') == std::string::npos) clearError(serial);
            break;
        }
        if (line.size() >= MAX_LINE || line.ends_with(LINE_END_FIRMWARE_1)) break;
    }
    const size_t end = line.find(LINE_END);
    return end == std::string::npos ? std::string() : line.substr(0, end);
}

std::string readEscapedLine(Waiter& waiter, SerialPort& serial) {
    std::string line;
    for (;;) {
        bool controlByte = false;
        if (waitForByte(waiter, serial)) {
            const uint8_t c = readByte(serial);
            line.push_back(static_cast<char>(c));
            controlByte = c >= FIRST_CONTROL_BYTE && c <= LAST_CONTROL_BYTE;
        }
        if (line.size() >= MAX_LINE || serial.serialErrorFlag || line.ends_with(LINE_END) ||
            controlByte)
            break;
    }
    if (const size_t end = line.find(LINE_END); end != std::string::npos) line.resize(end);
    // Only the first escape of a line is decoded.
    if (const size_t escape = line.find(static_cast<char>(ESCAPE_BYTE));
        escape != std::string::npos) {
        if (escape + 1 < line.size())
            line[escape + 1] =
                static_cast<char>(static_cast<uint8_t>(line[escape + 1]) | ESCAPE_BYTE);
        line.erase(escape, 1);
    }
    return line;
}

bool waitTransmitReady(Waiter& waiter, SerialPort& serial, int port, bool withCts) {
    clearError(serial);
    SerialDevice* line = lineOf(serial, port);
    bool ready = false, escape = false, timedOut = false;
    for (int count = 1;; ++count) {
        ready = line != nullptr && line->transmitReady() && (!withCts || line->ctsActive());
        escape = waiter.escapePressed();
        // Keys are taken in only while the transmitter keeps us waiting, so a key typed while
        // sending goes on to whoever reads keys next.
        if (!ready) waiter.pollInput();
        waiter.napMs(1);
        timedOut = count > TRANSMIT_POLLS;
        if (escape || timedOut || ready) break;
    }
    if (!escape && !timedOut) return true;
    setError(serial, serial.fifoPresent
                         ? "PORTTEST: Error in Receiver FIFO"
                         : "PORTTEST: Timeout-Fehler auf COM" + std::to_string(port));
    if (escape) serial.serialErrorText = "PORTTEST: Abbruch durch ESC-Taste";
    return false;
}

void sendBytes(Waiter& waiter, SerialPort& serial, int port, std::span<const uint8_t> bytes) {
    clearError(serial);
    if (bytes.empty() || !portPresent(serial, port)) return;
    for (const uint8_t byte : bytes) {
        if (!waitTransmitReady(waiter, serial, port, true) ||
            !lineOf(serial, port)->writeByte(byte)) {
            setError(serial, writeErrorText(serial.activePort));
            return;
        }
    }
}

void removePort(SerialPort& serial, int port, int /*irq*/) {
    SerialDevice* line = lineOf(serial, port);
    if (line == nullptr) return;
    line->setRts(false);
    serial.device.reset();  // stops and joins the reader thread, closes the device
}

}  // namespace rz
