// The serial devices of the system: the COMn settings, presence and base address, a real
// pseudo-terminal pair behind the reader thread, and a TCP line against a loopback listener of
// the test. Waits for the thread or the peer are bounded by deadlines.

#include "platform/serial_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/eventually.h"
#include "tests/support/loopback_listener.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

using Clock = std::chrono::steady_clock;

/// Reads from fd until count bytes came or 5 s passed.
std::string readExactly(int fd, size_t count) {
    std::string bytes;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    // The time is checked between polls of at most 50 ms, so the loop ends soon after the
    // deadline. What came until then is returned: a string shorter than count makes the caller's
    // comparison fail.
    while (bytes.size() < count && Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        char buffer[256];
        // Asking for no more than is still missing leaves later bytes in fd for the next call.
        // With count 5 and 3 bytes read, at most 2 are requested.
        const ssize_t n = read(fd, buffer, std::min(sizeof buffer, count - bytes.size()));
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

// Takes the consumer's side of the ring while the reader thread fills it. Each round empties the
// ring completely, so bytes beyond count are returned too and show up in the comparison. If too
// few come, the short string is returned and the caller's check fails.
std::string takeAll(SerialRing& ring, size_t count) {
    std::string bytes;
    eventually([&] {
        while (!ringEmpty(ring)) bytes.push_back(static_cast<char>(popByte(ring)));
        return bytes.size() >= count;
    });
    return bytes;
}

// The values run from 0 to 252 and start again, so they include control characters. As 253 does
// not divide 256, a lost block of 256 bytes would shift the rest by 3 and be noticed.
std::string pattern(int count) {
    std::string bytes(count, '\0');
    for (int i = 0; i < count; ++i) bytes[i] = static_cast<char>(i % 253);
    return bytes;
}

// ---- Settings ----

struct SettingCase {
    // Becomes part of the gtest name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // The COM number counts from 1, the system's ttyS devices from 0: 4 gives /dev/ttyS3.
    int n;
    // Null and an empty string both select the default device.
    const char* value;
    bool tcp;
    std::string path;
    // An IPv6 address stands here without its brackets; shownName has them again.
    std::string host;
    uint16_t port;
    SerialError error;
    std::string shownName;  // serialDeviceName
};

// Named in gtest's output, instead of the struct's bytes.
void PrintTo(const SettingCase& c, std::ostream* out) {
    *out << c.name;
}

class ComSettingTest : public ::testing::TestWithParam<SettingCase> {};

TEST_P(ComSettingTest, FromTheEnvironmentValue) {
    const SettingCase& c = GetParam();
    // No case expects OpenFailed, so the check below also proves that error is set on success.
    SerialError error = SerialError::OpenFailed;
    const SerialDeviceSetting s = comDeviceSetting(c.n, c.value, error);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(s.tcp, c.tcp);
    EXPECT_EQ(s.path, c.path);
    EXPECT_EQ(s.host, c.host);
    EXPECT_EQ(s.tcpPort, c.port);
    EXPECT_EQ(serialDeviceName(s), c.shownName);
}

// The rejected TCP values lie just outside what is allowed: no port, no host, port 0, port 65536
// and a number with a letter behind it. For each of them the setting must come back empty, not
// half filled.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComSettingTest,
    ::testing::Values(
        SettingCase{"DefaultCom1", 1, nullptr, false, "/dev/ttyS0", "", 0, SerialError::None,
                    "/dev/ttyS0"},
        SettingCase{"DefaultCom4", 4, "", false, "/dev/ttyS3", "", 0, SerialError::None,
                    "/dev/ttyS3"},
        SettingCase{"DevicePath", 2, "/dev/ttyUSB0", false, "/dev/ttyUSB0", "", 0,
                    SerialError::None, "/dev/ttyUSB0"},
        SettingCase{"Tcp", 1, "tcp:127.0.0.1:4001", true, "", "127.0.0.1", 4001, SerialError::None,
                    "tcp:127.0.0.1:4001"},
        SettingCase{"TcpName", 3, "tcp:serial-server:23", true, "", "serial-server", 23,
                    SerialError::None, "tcp:serial-server:23"},
        SettingCase{"TcpIpv6", 1, "tcp:[::1]:7000", true, "", "::1", 7000, SerialError::None,
                    "tcp:[::1]:7000"},
        SettingCase{"TcpWithoutPort", 1, "tcp:host", false, "", "", 0, SerialError::BadSetting, ""},
        SettingCase{"TcpWithoutHost", 1, "tcp::80", false, "", "", 0, SerialError::BadSetting, ""},
        SettingCase{"TcpPortZero", 1, "tcp:h:0", false, "", "", 0, SerialError::BadSetting, ""},
        SettingCase{"TcpPortTooLarge", 1, "tcp:h:65536", false, "", "", 0, SerialError::BadSetting, ""},
        SettingCase{"TcpPortNotANumber", 1, "tcp:h:12x", false, "", "", 0,
                    SerialError::BadSetting, ""}),
    [](const ::testing::TestParamInfo<SettingCase>& info) { return std::string(info.param.name); });

// Presence is a plain yes or no: an ordinary file, a missing one and an empty path all count as
// absent. Only opening tells the first two apart, by NotATerminal and NotFound.
TEST(SerialDevice, PresentOnlyForTerminalDevicesAndTcp) {
    TempFolder folder;
    folder.write("plain", "x");
    SerialDeviceSetting setting;
    setting.path = folder.path("plain");
    EXPECT_FALSE(serialDevicePresent(setting));
    setting.path = folder.path("missing");
    EXPECT_FALSE(serialDevicePresent(setting));
    setting.path.clear();
    EXPECT_FALSE(serialDevicePresent(setting));

    std::string slave;
    SerialError error = SerialError::None;
    // The master has to stay open while the path is checked, because the slave's name goes away
    // with it.
    auto master = openPseudoTerminal(slave, error);
    ASSERT_NE(master, nullptr);
    setting.path = slave;
    EXPECT_TRUE(serialDevicePresent(setting));

    // The test starts no listener for this line; it counts as present all the same.
    setting = SerialDeviceSetting{true, "", "127.0.0.1", 1, ""};
    EXPECT_TRUE(serialDevicePresent(setting));

    // Clears tcp and host again, so that the path decides in the checks that follow.
    setting = SerialDeviceSetting{};
    setting.path = folder.path("plain");
    EXPECT_EQ(openSerialDevice(setting, error), nullptr);
    EXPECT_EQ(error, SerialError::NotATerminal);
    setting.path = folder.path("missing");
    EXPECT_EQ(openSerialDevice(setting, error), nullptr);
    EXPECT_EQ(error, SerialError::NotFound);
}

TEST(SerialDevice, BaseAddressFromTheKernelsPortFile) {
    TempFolder folder;
    std::filesystem::create_directories(folder.path("sys/ttyS1"));
    folder.write("sys/ttyS1/port", "0x2F8\n");
    std::filesystem::create_directories(folder.path("dev"));
    // The device names are empty ordinary files, so the address can only come from the port file
    // below sys.
    folder.write("dev/ttyS1", "");
    folder.write("dev/ttyUSB0", "");
    // The target is relative to the link's own folder and therefore leads to dev/ttyS1.
    std::filesystem::create_symlink("ttyS1", folder.path("dev/modem"));
    SerialDeviceSetting setting;
    setting.path = folder.path("dev/ttyS1");
    EXPECT_EQ(serialBaseAddress(setting, folder.path("sys")), 0x2F8);
    setting.path = folder.path("dev/modem");  // a link names the device it points to
    EXPECT_EQ(serialBaseAddress(setting, folder.path("sys")), 0x2F8);
    // There is no sys/ttyUSB0/port, and 0 stands for an address that is not known.
    setting.path = folder.path("dev/ttyUSB0");
    EXPECT_EQ(serialBaseAddress(setting, folder.path("sys")), 0);
    setting = SerialDeviceSetting{true, "", "127.0.0.1", 1, ""};
    EXPECT_EQ(serialBaseAddress(setting, folder.path("sys")), 0);
}

// ---- A pseudo-terminal pair: the peer writes on the master, the program has the slave ----

class PseudoTerminalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // O_NOCTTY keeps the pair from becoming the test's controlling terminal. The slave can be
        // opened only after grantpt and unlockpt.
        master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        setting.path = ptsname(master);
        SerialError error = SerialError::OpenFailed;
        device = openSerialDevice(setting, error);
        ASSERT_EQ(error, SerialError::None);
        ASSERT_NE(device, nullptr);
        ASSERT_EQ(device->configure(LineSettings{115200, 8, 1, 'N'}), SerialError::None);
    }
    void TearDown() override {
        // The device goes first, so that its reader thread has ended before the master closes; the
        // other order would hang up the line under the running thread.
        device.reset();
        close(master);
    }
    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test goes
    // on.
    void send(const std::string& bytes) {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // A bare descriptor, so the peer's side is driven by plain write and read calls.
    int master = -1;
    SerialDeviceSetting setting;
    std::unique_ptr<SerialDevice> device;
};

TEST_F(PseudoTerminalTest, BytesArriveInOrderAndWaitInTheSystemWhileTheRingIsFull) {
    // More than the ring takes. The rest stays in the kernel until takeAll makes room, and the
    // thread then reads on; the comparison shows that nothing was lost or overwritten in between.
    const std::string bytes = pattern(1500);
    send(bytes);
    ASSERT_TRUE(eventually([&] { return ringFull(device->ring); }));
    EXPECT_EQ(unreadBytes(device->ring), RX_BUFFER_SIZE - 1);
    EXPECT_EQ(takeAll(device->ring, bytes.size()), bytes);
    EXPECT_EQ(device->ring.lineStatusError.load(), 0);  // a pseudo-terminal counts no errors
}

TEST_F(PseudoTerminalTest, RawBytesPassUnchanged) {
    // A terminal in its usual mode would translate, swallow or act on several of these, such as
    // carriage return, XON, XOFF and Ctrl+C. The length is given because the zero byte would end
    // the string early.
    const std::string bytes("\n\r\0\x11\x13\x03\x7F\xE0\xFF\x1A", 10);
    send(bytes);
    EXPECT_EQ(takeAll(device->ring, bytes.size()), bytes);
}

// Without a CTS line the signal must read as active, or a sender waiting for it would never send.
TEST_F(PseudoTerminalTest, WithoutModemLinesCtsIsActiveAndRtsIsIgnored) {
    device->setRts(false);
    EXPECT_TRUE(device->ctsActive());
    device->setRts(true);
    EXPECT_TRUE(device->ctsActive());
    EXPECT_FALSE(device->hasFifo());
    EXPECT_EQ(serialBaseAddress(setting), 0);
}

TEST_F(PseudoTerminalTest, SentBytesReachThePeer) {
    ASSERT_TRUE(eventually([&] { return device->transmitReady(); }));
    for (const char c : std::string("\x05\x62\x00\x00\x45", 5))
        ASSERT_TRUE(device->writeByte(static_cast<uint8_t>(c)));
    EXPECT_EQ(readExactly(master, 5), std::string("\x05\x62\x00\x00\x45", 5));
}

TEST_F(PseudoTerminalTest, SpeedsTheSystemKnows) {
    for (const unsigned baud : {2400u, 4800u, 9600u, 19200u, 115200u})
        EXPECT_EQ(device->configure(LineSettings{baud, 8, 1, 'N'}), SerialError::None) << baud;
    // A refused speed must leave the line as the last successful call set it, here at 115200.
    EXPECT_EQ(device->configure(LineSettings{12345, 8, 1, 'N'}), SerialError::UnsupportedSpeed);
    send("kept");  // the line still works at its last speed
    EXPECT_EQ(takeAll(device->ring, 4), "kept");
}

TEST(PseudoTerminalPeer, CountsWhatTheProgramHasNotReadYet) {
    std::string slavePath;
    SerialError error = SerialError::OpenFailed;
    // The peer is a SerialDevice as well, with its own ring, and slavePath receives the name the
    // program opens.
    auto peer = openPseudoTerminal(slavePath, error);
    ASSERT_NE(peer, nullptr);
    ASSERT_EQ(error, SerialError::None);
    // Written before the program opens its side: kept, and unchanged by any line discipline.
    for (const char c : std::string("AB\n\r\0", 5)) ASSERT_TRUE(peer->writeByte(c));
    // The kernel hands the bytes to the other side a moment later.
    EXPECT_TRUE(eventually([&] { return peer->outputPending() == 5; }));
    SerialDeviceSetting setting;
    setting.path = slavePath;
    // Opening must not discard input that is already waiting: the five bytes were written before
    // this call.
    auto program = openSerialDevice(setting, error);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(takeAll(program->ring, 5), std::string("AB\n\r\0", 5));
    EXPECT_TRUE(eventually([&] { return peer->outputPending() == 0; }));
    // And the other way round, into the peer's own ring.
    ASSERT_TRUE(program->writeByte('x'));
    EXPECT_EQ(takeAll(peer->ring, 1), "x");
}

// ---- TCP ----

TEST(TcpSerialLine, ConnectsInTheBackgroundSaysWhyItCannotAndConnectsAgainAfterADrop) {
    // Nobody listens on this port until the listener below is created on the same number.
    const uint16_t port = freeLoopbackPort();
    SerialDeviceSetting setting{true, "", "127.0.0.1", port, ""};
    SerialError error = SerialError::OpenFailed;
    // Returns without waiting for a connection, so error is None although the attempts are still
    // being refused.
    auto line = openSerialDevice(setting, error);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(error, SerialError::None);
    EXPECT_TRUE(line->ctsActive());
    EXPECT_FALSE(line->transmitReady());  // not connected yet
    // The byte is refused, not kept for later: the first byte the peer reads below is 0x63, not
    // this one.
    EXPECT_FALSE(line->writeByte('-'));
    // Nobody listens yet: the attempts are refused, and made again.
    EXPECT_TRUE(eventually([&] { return line->linkState() == LinkState::Refused; }));

    LoopbackListener server(port);
    ASSERT_TRUE(server.ok());
    int peer = server.accept();
    ASSERT_GE(peer, 0);
    EXPECT_TRUE(eventually([&] { return line->linkState() == LinkState::Connected; }));
    ASSERT_EQ(write(peer, "G 21\n\r", 6), 6);
    EXPECT_EQ(takeAll(line->ring, 6), "G 21\n\r");
    ASSERT_TRUE(eventually([&] { return line->transmitReady(); }));
    ASSERT_TRUE(line->writeByte(0x63));
    EXPECT_EQ(readExactly(peer, 1), "\x63");

    close(peer);  // the server drops the connection
    // Returns a new connection only if the line noticed the drop and connected again by itself.
    peer = server.accept();
    ASSERT_GE(peer, 0);
    EXPECT_TRUE(eventually([&] { return line->linkState() == LinkState::Connected; }));
    // Written to the new descriptor, so its arrival shows that the second connection feeds the
    // same ring.
    ASSERT_EQ(write(peer, "K", 1), 1);
    EXPECT_EQ(takeAll(line->ring, 1), "K");
    close(peer);
}

}  // namespace
}  // namespace rz
