// The serial driver on a scripted line: the test fills the receive ring itself (in the place of
// the reader thread) and the waits run on the headless backend's virtual clock.

#include "acquisition/ui_waiter.h"
#include "acquisition/pbx_presence_window.h"
#include "acquisition/serial_port.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/support/eventually.h"
#include "tests/support/headless_ui.h"
#include "ui/key_codes.h"

namespace rz {
namespace {

// Scripted serial line. Tests set the flags to steer what the driver sees and read back what it
// configured, sent and discarded. The receive ring comes from SerialDevice, so the driver's reads
// run on the real ring code.
struct FakeLine : SerialDevice {
    bool rts = true;  // as a freshly opened terminal device has it
    std::vector<bool> rtsCalls;
    bool cts = true;
    bool ready = true;
    bool acceptsWrites = true;
    bool fifo = false;
    std::string sent;
    LineSettings configured{0, 0, 0, ' '};
    SerialError configureResult = SerialError::None;
    int inputDiscards = 0;
    int* rtsAtClose = nullptr;  // receives the RTS state when the line is closed

    // The object is gone once the port is removed, so the last RTS state has to leave through this
    // pointer. Its target must outlive the line.
    ~FakeLine() override {
        if (rtsAtClose != nullptr) *rtsAtClose = rts;
    }

    SerialError configure(const LineSettings& settings) override {
        if (configureResult == SerialError::None) configured = settings;
        return configureResult;
    }
    bool hasFifo() override { return fifo; }
    void setRts(bool on) override {
        rts = on;
        rtsCalls.push_back(on);
    }
    bool ctsActive() override { return cts; }
    bool transmitReady() override { return ready; }
    bool writeByte(uint8_t byte) override {
        if (acceptsWrites) sent.push_back(static_cast<char>(byte));
        return acceptsWrites;
    }
    void discardInput() override { ++inputDiscards; }
    size_t outputPending() override { return 0; }

    void receive(std::string_view bytes) {
        for (const char c : bytes) ASSERT_TRUE(pushByte(ring, static_cast<uint8_t>(c)));
    }
};

class SerialPortTest : public ::testing::Test {
  protected:
    SerialPortTest() {
        // The array counts from 0 and COM numbers from 1: COM1 and COM3 are present here, COM2 is
        // not. Only COM1 gets a path and a base address.
        serial.ports[0].present = true;
        serial.ports[0].setting.path = "/dev/ttyS0";
        serial.ports[0].baseAddress = 0x3F8;
        serial.ports[2].present = true;
        // Takes the place of opening a real device. It reports openError and openHolder, so a test
        // sets these before installPort. Both returns name the base pointer type because the
        // lambda's deduced return type must be the same in each.
        serial.openDevice = [this](const SerialDeviceSetting& setting, SerialError& error,
                                   int& holderPid) {
            openedPath = setting.path;
            error = openError;
            holderPid = openHolder;
            if (openError != SerialError::None) return std::unique_ptr<SerialDevice>();
            auto fake = std::make_unique<FakeLine>();
            // The driver takes ownership on return and line is just a view of the object. It
            // dangles as soon as the port is removed, so a test must not use it after that.
            line = fake.get();
            return std::unique_ptr<SerialDevice>(std::move(fake));
        };
    }

    // Opens and configures COM1. configurePort discards the device input once, which later counts
    // of inputDiscards include.
    void install() {
        installPort(serial, 1, 4);
        configurePort(serial, 1, 9600, 8, 1, 'N');
        ASSERT_NE(line, nullptr);
    }

    HeadlessUi h;
    UiWaiter waiter{h.ui};
    SerialPort serial;
    FakeLine* line = nullptr;
    std::string openedPath;
    SerialError openError = SerialError::None;
    int openHolder = 0;
};

// ---- Installing, configuring, removing ----

TEST_F(SerialPortTest, InstallOpensTheDeviceOfThePortWithRtsOffAndAnEmptyRing) {
    installPort(serial, 7, 99);  // outside 1..4: COM1
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(serial.activePort, 1);
    EXPECT_EQ(openedPath, "/dev/ttyS0");
    EXPECT_FALSE(line->rts);
    // Old bytes, a parity error and a FIFO are set up between install and configure, so the checks
    // below show that configurePort itself empties the ring, clears the error and asks for the
    // FIFO.
    line->receive("old");
    line->ring.lineStatusError = LINE_PARITY;
    line->fifo = true;
    configurePort(serial, 0, 4800, 8, 1, 'N');  // also COM1
    EXPECT_EQ(line->configured.baud, 4800u);
    EXPECT_EQ(line->configured.dataBits, 8);
    EXPECT_EQ(line->configured.stopBits, 1);
    EXPECT_EQ(line->configured.parity, 'N');
    EXPECT_FALSE(line->rts);
    EXPECT_FALSE(dataAvailable(serial));
    EXPECT_EQ(line->inputDiscards, 1);
    EXPECT_EQ(line->ring.lineStatusError, 0);
    EXPECT_TRUE(serial.fifoPresent);
    EXPECT_FALSE(serial.serialErrorFlag);
}

// Ports 0 and 5 lie outside the table and must answer false. A port without a base address answers
// 0.
TEST_F(SerialPortTest, PortTableAnswersPresenceAndBaseAddress) {
    EXPECT_TRUE(portPresent(serial, 1));
    EXPECT_FALSE(portPresent(serial, 2));
    EXPECT_TRUE(portPresent(serial, 3));
    EXPECT_FALSE(portPresent(serial, 0));
    EXPECT_FALSE(portPresent(serial, 5));
    EXPECT_EQ(portBaseAddress(serial, 1), 0x3F8);
    EXPECT_EQ(portBaseAddress(serial, 2), 0);
}

// COM2 becomes the active port but has no device. Each call must then return without an error text
// and without waiting: the virtual clock stays at 0 even for the send.
TEST_F(SerialPortTest, AnAbsentPortIsLeftAloneAndReportsNothing) {
    installPort(serial, 2, 3);
    EXPECT_EQ(line, nullptr);
    EXPECT_EQ(serial.activePort, 2);
    configurePort(serial, 2, 9600, 8, 1, 'N');
    setRts(serial, 2, true);
    resetReceiver(serial, 2);
    EXPECT_FALSE(ctsActive(serial, 2));
    EXPECT_FALSE(dataAvailable(serial));
    const uint8_t frame[] = {5, 0x63, 0, 0, 0};
    sendBytes(waiter, serial, 2, frame);
    removePort(serial, 2, 3);
    EXPECT_FALSE(serial.serialErrorFlag);
    EXPECT_EQ(serial.serialErrorText, "");
    EXPECT_EQ(h.backend.elapsedMs(), 0);
}

// The text names the step that failed, RS232-OPEN or RS232-INIT, and then the reason. The process
// number is added only for a holder other than 0.
TEST_F(SerialPortTest, DeviceFailuresAreReportedWithTheirReason) {
    openError = SerialError::AccessDenied;
    installPort(serial, 1, 4);
    EXPECT_TRUE(serial.serialErrorFlag);
    EXPECT_EQ(serial.serialErrorText, "RS232-OPEN: COM1 - Zugriff verweigert");
    EXPECT_FALSE(dataAvailable(serial));

    openError = SerialError::Busy;
    openHolder = 4711;
    installPort(serial, 1, 4);
    EXPECT_EQ(serial.serialErrorText, cp437("RS232-OPEN: COM1 - Gerät belegt durch Prozess 4711"));
    openHolder = 0;
    installPort(serial, 1, 4);
    EXPECT_EQ(serial.serialErrorText, cp437("RS232-OPEN: COM1 - Gerät belegt"));

    openError = SerialError::None;
    installPort(serial, 1, 4);
    line->configureResult = SerialError::UnsupportedSpeed;
    // Cleared by hand so that the flag checked below can only come from configurePort. The refusal
    // comes from configureResult, not from the number 1234.
    serial.serialErrorFlag = false;
    configurePort(serial, 1, 1234, 8, 1, 'N');
    EXPECT_TRUE(serial.serialErrorFlag);
    EXPECT_EQ(serial.serialErrorText, "RS232-INIT: COM1 - Baudrate nicht m" + cp437("ö") + "glich");
}

TEST_F(SerialPortTest, RemovePortLeavesRtsPassiveAndClosesTheLine) {
    install();
    setRts(serial, 1, true);
    line->receive("abc");
    // Neither 0 nor 1, so the check also fails if the line was never closed.
    int rtsAtClose = -1;
    line->rtsAtClose = &rtsAtClose;
    // RTS must be dropped before the device is destroyed, because the destructor records the
    // state. From here on line points to a destroyed object.
    removePort(serial, 1, 4);
    EXPECT_EQ(rtsAtClose, 0);
    EXPECT_EQ(serial.device, nullptr);
    EXPECT_FALSE(dataAvailable(serial));
}

TEST_F(SerialPortTest, ResetReceiverDropsEverythingAndLeavesRtsOff) {
    install();
    setRts(serial, 1, true);
    line->receive("stale bytes");
    resetReceiver(serial, 1);
    EXPECT_FALSE(dataAvailable(serial));
    EXPECT_EQ(line->inputDiscards, 2);  // configurePort and resetReceiver
    EXPECT_FALSE(line->rts);
}

// ---- RTS as the consumer reads ----

class RtsReturnTest : public SerialPortTest, public ::testing::WithParamInterface<int> {};

// Reading must not raise RTS too early, or the sender would start again on a nearly full ring.
// Starting from 1020 unread bytes, RTS comes back at read 1020 - 511 + 1 = 510, when 510 bytes are
// left.
TEST_P(RtsReturnTest, RtsComesBackOnlyBelow511UnreadBytes) {
    install();
    // Move both indices on first, so that the 1020 bytes may wrap around the end of the ring.
    for (int i = 0; i < GetParam(); ++i) {
        line->receive("x");
        readByte(serial);
    }
    line->receive(std::string(RTS_DROP_UNREAD, 'y'));
    line->setRts(false);  // as the reader thread leaves it at 1020 unread bytes
    line->rtsCalls.clear();
    int raisedAtRead = 0;
    for (int read = 1; read <= RTS_DROP_UNREAD; ++read) {
        ASSERT_EQ(readByte(serial), 'y');
        if (line->rts && raisedAtRead == 0) raisedAtRead = read;
    }
    EXPECT_EQ(raisedAtRead, RTS_DROP_UNREAD - RTS_RAISE_BELOW + 1);  // 510 bytes unread
    EXPECT_FALSE(dataAvailable(serial));
    EXPECT_EQ(readByte(serial), 0);  // an empty ring stays empty
    EXPECT_FALSE(dataAvailable(serial));
}

INSTANTIATE_TEST_SUITE_P(RingPositions, RtsReturnTest, ::testing::Values(0, 700, 1010));

// ---- Receive waits ----

TEST_F(SerialPortTest, WaitForByteLastsUntilTheFourthWholeSecond) {
    install();
    // The wait counts changes of the whole second, not elapsed time. Starting at 0.7 s it passes
    // 1, 2, 3 and 4 s and ends at 4000 ms, after 3.3 s; a start at 0 would last the full 4 s.
    h.backend.sleepMs(700);
    h.backend.idle(10000);
    EXPECT_FALSE(waitForByte(waiter, serial));
    EXPECT_EQ(h.backend.elapsedMs(), 4000);  // 3.3 s of silence
    EXPECT_TRUE(serial.serialErrorFlag);
    EXPECT_EQ(serial.serialErrorText, "RS232-READ: Timeout - Empfangspuffer leer");

    line->receive("A");
    EXPECT_TRUE(waitForByte(waiter, serial));
    EXPECT_FALSE(serial.serialErrorFlag);
    EXPECT_EQ(serial.serialErrorText, "");
    EXPECT_EQ(readByte(serial), 'A');
}

// One combination of events for a single wait. The expected text also decides the expected result:
// an empty text means that the wait succeeds.
struct WaitCase {
    const char* name;
    bool byteWaiting;
    bool escape;    // ESC arrives while waiting
    bool deadline;  // the wait time runs out in the same pass
    uint8_t lineStatus;
    const char* text;  // UTF-8; "" for success
};

// Named in gtest's output, instead of the struct's bytes.
void PrintTo(const WaitCase& c, std::ostream* out) {
    *out << c.name;
}

class WaitForByteTest : public SerialPortTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitForByteTest, ReasonsAndTheirPrecedence) {
    const WaitCase& c = GetParam();
    install();
    if (c.byteWaiting) line->receive("B");
    if (c.deadline) {
        // The wait time runs out in the slice that also brings the line error and the key.
        h.backend.idle(4000);
        if (c.lineStatus != 0)
            h.backend.inspect([&] { line->ring.lineStatusError = c.lineStatus; });
    } else {
        line->ring.lineStatusError = c.lineStatus;
    }
    // With a byte already there the wait returns without asking the backend, so a typed key would
    // never arrive. It is put into the keyboard directly.
    if (c.escape && c.byteWaiting) injectKey(h.ui.keyboard, KEY_ESC);  // no slice comes
    if (c.escape && !c.byteWaiting) h.backend.type("\x1b");
    const bool ok = waitForByte(waiter, serial);
    EXPECT_EQ(ok, std::string(c.text).empty());
    EXPECT_EQ(serial.serialErrorFlag, !ok);
    EXPECT_EQ(serial.serialErrorText, cp437(c.text));
    EXPECT_EQ(line->ring.lineStatusError, 0);
    EXPECT_EQ(dataAvailable(serial), c.byteWaiting);  // a failed wait leaves the ring alone
}

// A line error wins over the timeout, the timeout over ESC, and ESC over a waiting byte. Among
// line errors overrun comes before parity and parity before framing. Other status values are
// printed as two hex digits, such as 10 for LINE_BREAK alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaitForByteTest,
    ::testing::Values(
        WaitCase{"ByteWaiting", true, false, false, 0, ""},
        WaitCase{"Escape", false, true, false, 0, "ESC - Empfang abgebrochen"},
        WaitCase{"EscapeWithAByte", true, true, false, 0, "ESC - Empfang abgebrochen"},
        WaitCase{"TimeoutReplacesEscape", false, true, true, 0,
                 "RS232-READ: Timeout - Empfangspuffer leer"},
        WaitCase{"Framing", false, false, false, LINE_FRAMING, "RS232-READ: Übertragungsfehler"},
        WaitCase{"ParityOverFraming", false, false, false, LINE_PARITY | LINE_FRAMING,
                 "RS232-READ: Paritätsfehler"},
        WaitCase{"OverrunOverParity", true, false, false, LINE_OVERRUN | LINE_PARITY,
                 "RS232-READ: Empfänger-Überlauf"},
        WaitCase{"LineErrorOverTimeoutAndEscape", false, true, true, LINE_FRAMING,
                 "RS232-READ: Übertragungsfehler"},
        WaitCase{"Break", false, false, false, LINE_BREAK, "RS232-READ: Unbekannter Fehler 10"},
        WaitCase{"OtherBits", false, false, false, 0xC1, "RS232-READ: Unbekannter Fehler C1"}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

TEST_F(SerialPortTest, OtherKeysDuringAWaitAreSwallowed) {
    install();
    // The keys come before the byte, so the wait takes both and goes on. Left in the buffer, they
    // could answer a later prompt.
    h.backend.type("ab");
    h.backend.inspect([this] { line->receive("Z"); });
    EXPECT_TRUE(waitForByte(waiter, serial));
    EXPECT_FALSE(keyPressed(h.ui.keyboard));
    EXPECT_EQ(h.backend.pendingEvents(), 0);
}

// ---- Lines ----

struct LineCase {
    const char* name;
    std::string bytes;  // in the ring at the start
    std::string later;  // arrives after laterMs of silence ("" = nothing more comes)
    int laterMs;
    std::string line;
    const char* error;  // serialErrorText afterwards
    int leftInRing;
};

// Named in gtest's output, instead of the struct's bytes.
void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

using namespace std::string_literals;

class ReadLineTest : public SerialPortTest, public ::testing::WithParamInterface<LineCase> {};

// Firmware 1 ends a line with LF, CR and NUL, and readLine returns what comes before the first LF
// CR. Whatever follows the NUL stays in the ring, as the 2 bytes in the case Complete.
TEST_P(ReadLineTest, Firmware1) {
    const LineCase& c = GetParam();
    install();
    line->receive(c.bytes);
    // Script entries run in this order: silence, then the later bytes, then 6 s in which a wait
    // that is still open runs into its timeout.
    if (c.laterMs > 0) h.backend.idle(c.laterMs);
    if (!c.later.empty()) h.backend.inspect([&] { line->receive(c.later); });
    h.backend.idle(6000);
    EXPECT_EQ(readLine(waiter, serial), c.line);
    EXPECT_EQ(serial.serialErrorText, c.error);
    EXPECT_EQ(serial.serialErrorFlag, std::string(c.error) != "");
    EXPECT_EQ(unreadBytes(line->ring), c.leftInRing);
}

// A missing NUL still gives the line but sets the error, while text cut off before LF CR gives an
// empty line. Reading stops at 255 bytes including the line end: of 300 bytes 45 stay and nothing
// is returned, while 253 bytes plus LF CR just fit and leave the NUL behind.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLineTest,
    ::testing::Values(
        LineCase{"Complete", " G  21 | 05\n\r\0 K"s, "", 0, " G  21 | 05", "", 2},
        LineCase{"LeadingNulsStay", "\0\0AB\n\r\0"s, "", 0, "\0\0AB"s, "", 0},
        LineCase{"FirstLineEndCounts", "A\n\rB\n\r\0"s, "", 0, "A", "", 0},
        LineCase{"LfCrWaitsForTheNul", "AB\n\r", "\0"s, 3000, "AB", "", 0},
        LineCase{"LfCrThenSilence", "AB\n\r", "", 0, "AB",
                 "RS232-READ: Timeout - Empfangspuffer leer", 0},
        LineCase{"NulFillerThenTheLine", "\0"s, "CD\n\r\0"s, 3000, "\0CD"s, "", 0},
        LineCase{"SilenceAfterNulFillerEndsTheWaitWithoutAnError", "\0\0"s, "", 0, "", "", 0},
        LineCase{"SilenceAfterTextAndNulIsATimeOut", "AB\0"s, "", 0, "",
                 "RS232-READ: Timeout - Empfangspuffer leer", 0},
        LineCase{"CutOffLine", "ABC", "", 0, "", "RS232-READ: Timeout - Empfangspuffer leer", 0},
        LineCase{"SilenceInsideALineIsAnError", "ABC", "D\n\r\0"s, 5000, "",
                 "RS232-READ: Timeout - Empfangspuffer leer", 0},
        LineCase{"At255BytesWithoutLineEnd", std::string(300, 'x'), "", 0, "", "", 45},
        LineCase{"LineEndAt255", std::string(253, 'x') + "\n\r\0"s, "", 0, std::string(253, 'x'),
                 "", 1}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST_F(SerialPortTest, ReadLineWaitsThroughSilenceBeforeTheFirstByte) {
    install();
    // Before the first byte there is no time limit, so 20 s pass without an error. After a first
    // byte the normal wait applies, as the cut-off cases show.
    h.backend.idle(20000);
    h.backend.type("\x1b");  // not even ESC ends it
    h.backend.inspect([this] { line->receive("Tln 21\n\r\0"s); });
    EXPECT_EQ(readLine(waiter, serial), "Tln 21");
    EXPECT_FALSE(serial.serialErrorFlag);
    EXPECT_EQ(h.backend.elapsedMs(), 20000);
}

TEST_F(SerialPortTest, EscapeInsideALineCutsItOff) {
    install();
    line->receive("AB");
    h.backend.type("\x1b");
    EXPECT_EQ(readLine(waiter, serial), "");
    EXPECT_EQ(serial.serialErrorText, "ESC - Empfang abgebrochen");
}

class ReadEscapedLineTest : public SerialPortTest,
                            public ::testing::WithParamInterface<LineCase> {};

// Firmware 2 ends a line with LF CR and no NUL. A control byte such as E1 can end it too and is
// then part of the result. The fields later and laterMs are not used here.
TEST_P(ReadEscapedLineTest, Firmware2) {
    const LineCase& c = GetParam();
    install();
    line->receive(c.bytes);
    h.backend.idle(6000);
    EXPECT_EQ(readEscapedLine(waiter, serial), c.line);
    EXPECT_EQ(serial.serialErrorText, c.error);
    EXPECT_EQ(unreadBytes(line->ring), c.leftInRing);
}

// E0 announces a coded byte: E0 02 becomes E2, but just the first such pair is decoded, and an E0
// right before LF CR is dropped. Unlike readLine, a cut-off line and one of 255 bytes keep their
// text. Some literals are split because a hex escape takes every hex digit that follows, so \x02B
// would be one character.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadEscapedLineTest,
    ::testing::Values(
        LineCase{"LfCrEndsIt", " V  12 | x\n\r\n\r", "", 0, " V  12 | x", "", 2},
        LineCase{"EscapeDecoded",
                 "A\xE0\x02"
                 "B\n\r",
                 "", 0,
                 "A\xE2"
                 "B",
                 "", 0},
        LineCase{"OnlyTheFirstEscape", "\xE0\x01x\xE0\x03\n\r", "", 0, "\xE1x\xE0\x03", "", 0},
        LineCase{"EscapeAtTheEnd", "AB\xE0\n\r", "", 0, "AB", "", 0},
        LineCase{"ConfigPortSign",
                 "\xE6"
                 "after",
                 "", 0, "\xE6", "", 5},
        LineCase{"ControlByteEndsTheLine", "OK\xE1rest", "", 0, "OK\xE1", "", 4},
        LineCase{"E9IsData", "\xE9\n\r", "", 0, "\xE9", "", 0},
        LineCase{"CutOffKeepsTheBytes", "AB", "", 0, "AB",
                 "RS232-READ: Timeout - Empfangspuffer leer", 0},
        LineCase{"SilenceFirstIsAnError", "", "", 0, "",
                 "RS232-READ: Timeout - Empfangspuffer leer", 0},
        LineCase{"At255Bytes", std::string(256, 'x'), "", 0, std::string(255, 'x'), "", 1}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// ---- Frames ----

TEST_F(SerialPortTest, FramesOfLengthZeroAndOneAreOnlyTheirCount) {
    install();
    // The count includes its own byte, so 0 and 1 both mean that nothing follows. The filler 0xAA
    // in block[1] shows that no further byte was stored.
    for (const uint8_t length : {0, 1}) {
        FrameBlock block;
        block.fill(0xAA);
        line->receive(std::string(1, static_cast<char>(length)) + "\x60\x61");
        readFrame(waiter, serial, block);
        EXPECT_EQ(block[0], length);
        EXPECT_EQ(block[1], 0xAA);
        EXPECT_EQ(unreadBytes(line->ring), 2);  // the bytes after the count stay for later
        EXPECT_FALSE(serial.serialErrorFlag);
        clearReceiveBuffer(serial);
    }
}

TEST_F(SerialPortTest, AFrameFillsExactlyItsLength) {
    install();
    FrameBlock block;
    block.fill(0xAA);
    // Count 5 covers itself and four more bytes. 0x99 is beyond the frame: it stays in the ring,
    // and block[5] keeps its filler.
    line->receive("\x05\x60\x00\x00\x45\x99"s);
    readFrame(waiter, serial, block);
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 6),
              (std::vector<uint8_t>{5, 0x60, 0, 0, 0x45, 0xAA}));
    EXPECT_EQ(unreadBytes(line->ring), 1);
}

TEST_F(SerialPortTest, TheFirstMissingFrameByteEndsTheFrame) {
    install();
    FrameBlock block;
    block.fill(0xAA);
    // The count announces 6 bytes but three are missing. The wait for the fourth ends before 0x22
    // arrives at 4.5 s; a further wait would store 0x22 in the wrong place.
    line->receive("\x06\x0D\x11"s);
    h.backend.idle(4500);
    h.backend.inspect([this] { line->receive("\x22"); });  // too late for this frame
    h.backend.idle(8000);
    readFrame(waiter, serial, block);
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 7),
              (std::vector<uint8_t>{6, 0x0D, 0x11, 0xAA, 0xAA, 0xAA, 0xAA}));
    EXPECT_EQ(serial.serialErrorText, "RS232-READ: Timeout - Empfangspuffer leer");
    EXPECT_LE(h.backend.elapsedMs(), 4500);  // one receive wait, not one per missing byte
}

TEST_F(SerialPortTest, NoFrameAtAllGivesCountZeroAndTheError) {
    install();
    FrameBlock block;
    block.fill(0xAA);
    h.backend.idle(5000);
    readFrame(waiter, serial, block);
    // A count of 0 can also be received as such, without an error, so the flag is what tells
    // silence apart.
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[1], 0xAA);
    EXPECT_TRUE(serial.serialErrorFlag);
}

// ---- Sending ----

TEST_F(SerialPortTest, SendingWritesEveryByteInOrder) {
    install();
    const uint8_t wakeUp[] = {0, 0, 0, 0x05, 0x62};
    sendBytes(waiter, serial, 1, wakeUp);
    const uint8_t frame[] = {0xCD, 0x29, 0x12, 0x34};
    sendBytes(waiter, serial, 1, frame);
    EXPECT_EQ(line->sent, "\0\0\0\x05\x62\xCD\x29\x12\x34"s);
    EXPECT_FALSE(serial.serialErrorFlag);
    EXPECT_FALSE(keyPressed(h.ui.keyboard));
}

TEST_F(SerialPortTest, TransmitWaitTexts) {
    install();
    line->ready = false;
    // The last argument decides whether CTS must be active too. The device is never ready here, so
    // the wait uses up its polls and stops one ms after TRANSMIT_POLLS.
    EXPECT_FALSE(waitTransmitReady(waiter, serial, 1, true));
    EXPECT_EQ(serial.serialErrorText, "PORTTEST: Timeout-Fehler auf COM1");
    EXPECT_EQ(h.backend.elapsedMs(), TRANSMIT_POLLS + 1);

    serial.fifoPresent = true;
    EXPECT_FALSE(waitTransmitReady(waiter, serial, 1, true));
    EXPECT_EQ(serial.serialErrorText, "PORTTEST: Error in Receiver FIFO");

    h.backend.idle(300);
    h.backend.type("\x1b");
    EXPECT_FALSE(waitTransmitReady(waiter, serial, 1, true));
    EXPECT_EQ(serial.serialErrorText, "PORTTEST: Abbruch durch ESC-Taste");

    line->ready = true;
    // A ready transmitter is not enough while CTS is off. The same state passes when CTS is not
    // asked for, and that success also clears the error.
    line->cts = false;
    EXPECT_FALSE(waitTransmitReady(waiter, serial, 1, true));
    EXPECT_TRUE(waitTransmitReady(waiter, serial, 1, false));
    EXPECT_FALSE(serial.serialErrorFlag);
}

// sendBytes replaces the PORTTEST reason from the wait with its own OUTPUT text, the same one for
// missing CTS and for a refused write.
TEST_F(SerialPortTest, SendFailuresBecomeTheOutputText) {
    install();
    line->cts = false;
    const uint8_t text[] = {'a', 'b', 'c'};
    sendBytes(waiter, serial, 1, text);
    EXPECT_TRUE(serial.serialErrorFlag);
    EXPECT_EQ(serial.serialErrorText, "OUTPUT: Schreibfehler auf COM1");
    EXPECT_EQ(line->sent, "");

    line->cts = true;
    line->acceptsWrites = false;
    const uint8_t frame[] = {5, 0x63};
    sendBytes(waiter, serial, 1, frame);
    EXPECT_EQ(serial.serialErrorText, "OUTPUT: Schreibfehler auf COM1");
}

TEST_F(SerialPortTest, SendingStartsAfreshAndStopsAtTheFirstFailure) {
    install();
    const uint8_t text[] = {'a', 'b', 'c'};
    serial.serialErrorFlag = true;  // left over from earlier: does not stop sending
    serial.serialErrorText = "PORTTEST: Abbruch durch ESC-Taste";
    sendBytes(waiter, serial, 1, text);
    EXPECT_EQ(line->sent, "abc");
    EXPECT_FALSE(serial.serialErrorFlag);
    EXPECT_EQ(serial.serialErrorText, "");

    line->sent.clear();
    const auto before = h.backend.elapsedMs();
    h.backend.type("\x1b");  // ESC ends the wait of the first byte that must wait
    line->ready = false;
    // 2 ms for all three bytes shows that ESC ended one wait and that the rest were not tried:
    // each further byte would have gone through a full poll count.
    sendBytes(waiter, serial, 1, text);
    EXPECT_EQ(serial.serialErrorText, "OUTPUT: Schreibfehler auf COM1");
    EXPECT_EQ(h.backend.elapsedMs() - before, 2);
    EXPECT_EQ(line->sent, "");
}

// ---- Is a PBX there? ----

TEST_F(SerialPortTest, PbxPresentByCtsOrWithoutTheCheck) {
    install();
    // Both flags are passed by reference and may be changed by the call. Active CTS or a
    // switched-off check gives true at once, and pending stays as it was because no message was
    // needed.
    bool check = true, pending = true;
    EXPECT_TRUE(checkPbxPresent(h.ui, serial, 1, check, pending));
    line->cts = false;
    check = false;
    EXPECT_TRUE(checkPbxPresent(h.ui, serial, 1, check, pending));
    EXPECT_TRUE(pending);
    EXPECT_EQ(h.backend.presentCount(), 0);  // nothing was shown
}

TEST_F(SerialPortTest, CtsDuringMessage9EndsThePromptToo) {
    install();
    line->cts = false;
    bool check = true, pending = true;
    // Runs while message 9 is on the screen, before the key that closes it. CTS is then found
    // active, so no answer has to be typed and the check stays on.
    h.backend.inspect([this] {
        EXPECT_EQ(findOnScreen(h.ui, "[9] Keine TK-Anlage angeschlossen").row, 11);
        EXPECT_EQ(findOnScreen(h.ui, "Bitte Verbindung jetzt herstellen").row, 12);
        line->cts = true;  // the cable is plugged in
    });
    h.backend.type(" ");
    EXPECT_TRUE(checkPbxPresent(h.ui, serial, 1, check, pending));
    EXPECT_TRUE(check);
    EXPECT_FALSE(pending);
}

TEST_F(SerialPortTest, IgnoringTheMissingPbxSwitchesTheCheckOff) {
    install();
    line->cts = false;
    bool check = true, pending = true;
    // The space closes message 9; the inspection and the j belong to the question that follows.
    // Saying yes switches check off, so the second call returns true although CTS is still off.
    h.backend.type(" ");
    h.backend.inspect([this] {
        EXPECT_EQ(findOnScreen(h.ui, "TK-Anlage nicht gefunden, Status ignorieren [J/N] ?").row, 8);
        EXPECT_EQ(findOnScreen(h.ui, "[ Ja ]      [ Nein ]").row, 9);
    });
    h.backend.type("j");
    EXPECT_TRUE(checkPbxPresent(h.ui, serial, 1, check, pending));
    EXPECT_FALSE(check);
    EXPECT_FALSE(pending);
    EXPECT_TRUE(checkPbxPresent(h.ui, serial, 1, check, pending));  // no question any more
    EXPECT_EQ(h.backend.pendingEvents(), 0);
}

TEST_F(SerialPortTest, NotIgnoringItAnswersNoPbx) {
    install();
    line->cts = false;
    bool check = true, pending = true;
    h.backend.type(" n");
    EXPECT_FALSE(checkPbxPresent(h.ui, serial, 1, check, pending));
    EXPECT_TRUE(check);
    EXPECT_TRUE(pending);
}

}  // namespace
}  // namespace rz

// ---- On a real pseudo-terminal, with the reader thread ----

namespace rz {
namespace {

TEST(SerialPortOnAPseudoTerminal, TheEnvironmentNamesThePortAndLinesComeThrough) {
    std::string slavePath;
    SerialError error = SerialError::OpenFailed;
    auto pbx = openPseudoTerminal(slavePath, error);
    ASSERT_NE(pbx, nullptr);
    // The variable must be set before scanSerialPorts reads it, and is removed again afterwards so
    // that later tests in this process do not find it. ports[1] is COM2.
    ASSERT_EQ(setenv("RIREZOR_COM2", slavePath.c_str(), 1), 0);
    SerialPort serial;
    serial.ports = scanSerialPorts();
    unsetenv("RIREZOR_COM2");
    EXPECT_EQ(serial.ports[1].setting.path, slavePath);
    EXPECT_TRUE(portPresent(serial, 2));
    EXPECT_EQ(portBaseAddress(serial, 2), 0);

    installPort(serial, 2, 3);
    configurePort(serial, 2, 115200, 8, 1, 'N');
    ASSERT_FALSE(serial.serialErrorFlag) << serial.serialErrorText;
    EXPECT_TRUE(ctsActive(serial, 2));  // no modem lines: CTS counts as active
    const std::string line = " G  21 | 05.03.24  14:27 | 0301234567      |    12 |     1,44";
    // The explicit length 3 keeps the NUL. The line's 61 characters and these 3 bytes give the 64
    // awaited below.
    for (const char c : line + std::string("\n\r\0", 3)) ASSERT_TRUE(pbx->writeByte(c));
    // The bytes come through a real reader thread, but readLine waits on the virtual clock and
    // could time out before they are delivered. So the full line is awaited in real time first.
    ASSERT_TRUE(eventually([&] { return unreadBytes(serial.device->ring) == 64; }));
    HeadlessUi h;
    UiWaiter waiter{h.ui};
    EXPECT_EQ(readLine(waiter, serial), line);
    EXPECT_FALSE(serial.serialErrorFlag);

    const uint8_t frame[] = {0x05, 0x63, 0, 0, 0};
    sendBytes(waiter, serial, 2, frame);
    EXPECT_FALSE(serial.serialErrorFlag);
    std::string reply;
    // The other end has its own ring and may receive the frame in pieces. Each attempt adds what
    // has come so far, so reply must live outside the lambda.
    EXPECT_TRUE(eventually([&] {
        while (!ringEmpty(pbx->ring)) reply.push_back(static_cast<char>(popByte(pbx->ring)));
        return reply.size() == 5;
    }));
    EXPECT_EQ(reply, std::string("\x05\x63\x00\x00\x00", 5));
    removePort(serial, 2, 3);  // joins the reader thread
    EXPECT_EQ(serial.device, nullptr);
}

}  // namespace
}  // namespace rz
