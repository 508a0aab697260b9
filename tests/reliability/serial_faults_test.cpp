// Faults on the serial line, with real devices: a pseudo-terminal whose master side the test
// writes (and closes, when the device is to vanish), or a loopback TCP server the test runs.
// The whole program runs on the headless backend with COM1 on that device, or the driver alone
// reads from it. Bytes come in real time, so the virtual clock may only run as fast as they do:
// see LivePacing.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "acquisition/ui_waiter.h"
#include "acquisition/program_line_effects.h"
#include "acquisition/serial_port.h"
#include "tests/app/program_fixture.h"
#include "tests/app/receive_fixture.h"
#include "tests/support/com1_config.h"

namespace rz {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// ---- The lines of the PBX ----

std::string two(unsigned value) {
    return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

std::string right(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

/// The G line of an outgoing call in the PBX's columns (without its line end).
std::string chargeLine(const ChargeEntry& e) {
    std::string number = e.number;
    number.resize(15, ' ');
    return " G " + right(std::to_string(e.subscriber), 3) + " | " + two(e.day) + "." +
           two(e.month) + "." + two(e.year) + "  " + two(e.hour) + ":" + two(e.minute) + " | " +
           number + " | " + right(std::to_string(e.units), 5) + " |  " +
           right(std::to_string(e.amountHundredths / 100), 4) + "," + two(e.amountHundredths % 100);
}

/// Line n as the PBX sends it with firmware 1: LF CR NUL at the end.
std::string sentLine(int n) {
    return chargeLine(testCall(n)) + std::string("\n\r\0", 3);
}

// ---- The PBX's side of a pseudo-terminal ----

/// A pseudo-terminal pair: the program opens path as its device, the test writes the master
/// side. The test holds the slave open as well, only to see how much the program has not read.
class PtyPeer {
  public:
    PtyPeer() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        char name[128];
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 ||
            ptsname_r(master_, name, sizeof name) != 0)
            return;
        held_ = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        termios t{};
        if (held_ < 0 || tcgetattr(held_, &t) != 0) return;
        cfmakeraw(&t);
        if (tcsetattr(held_, TCSANOW, &t) == 0) path = name;
    }
    ~PtyPeer() {
        closeMaster();
        if (held_ >= 0) close(held_);
    }
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    /// Writes every byte, waiting while the line holds them back; gives up (false) after 10 s
    /// without progress, so that a failing test cannot hang.
    bool write(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t n = ::write(master_, bytes.data(), bytes.size());
            if (n > 0) {
                bytes.remove_prefix(static_cast<size_t>(n));
                continue;
            }
            pollfd p{master_, POLLOUT, 0};
            if (n < 0 && errno != EAGAIN) return false;
            if (poll(&p, 1, 10000) <= 0) return false;
        }
        return true;
    }
    /// Bytes written that the program's reader has not taken yet.
    int unread() const {
        int count = 0;
        return ioctl(held_, TIOCINQ, &count) == 0 ? count : -1;
    }
    /// Waits (really, at most 10 s) until the program has taken every byte written: nothing
    /// unread for 200 ms, as the system passes written bytes on to the slave side in portions.
    bool drained() const {
        const auto deadline = Clock::now() + 10s;
        auto emptySince = Clock::now();
        while (Clock::now() < deadline) {
            if (unread() != 0) emptySince = Clock::now();
            if (Clock::now() - emptySince > 200ms) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    /// The device vanishes: the program's side reads end of file and errors from now on.
    void closeMaster() {
        if (master_ >= 0) close(master_);
        master_ = -1;
    }

    std::string path;  // empty when the pair could not be made

  private:
    int master_ = -1;
    int held_ = -1;
};

/// The sender's script, run in a thread of its own.
class Writer {
  public:
    ~Writer() { join(); }
    void start(std::function<void()> script) {
        thread_ = std::thread([this, script = std::move(script)] {
            script();
            finished = true;
        });
    }
    void join() {
        if (thread_.joinable()) thread_.join();
    }
    std::atomic<bool> finished{false};

  private:
    std::thread thread_;
};

// ---- The script of the headless backend ----

/// A chain of inspections that lets virtual time pass only as fast as the real bytes come:
/// each step first waits (really, at most 20 ms) until the receive ring holds a byte, then lets
/// 10 ms of virtual time pass, so that no receive wait times out while bytes are still on the
/// way. Once quiet() says that nothing more will come, each step lets 500 ms pass at once.
/// A message window with one of the watched texts is noted and closed with a blank; when
/// done() holds (or after 10 s of real time) finish() scripts the end.
class LivePacing {
  public:
    LivePacing(HeadlessBackend& backend, const Ui& ui, const SerialPort& serial)
        : backend_(backend), ui_(ui), serial_(serial) {}

    std::function<void()> begin;  // at the first step
    std::function<bool()> quiet;
    std::function<bool()> done;
    std::function<void()> finish;
    std::vector<std::string> watched;       // texts (UTF-8) of message windows
    std::vector<std::string> messagesSeen;  // the whole screen whenever one stood there
    bool timedOut = false;
    std::string lastScreen;  // when time ran out

    void schedule() {
        backend_.inspect([this] { step(); });
    }

  private:
    void step() {
        if (begin) std::exchange(begin, nullptr)();
        for (const std::string& text : watched)
            if (findOnScreen(ui_, text).found()) {
                messagesSeen.push_back(screenText(ui_));
                backend_.type(" ");
                schedule();
                return;
            }
        timedOut = Clock::now() > deadline_;
        if (timedOut) lastScreen = screenText(ui_);
        if (finish && ((done && done()) || timedOut)) {
            finish();
            return;
        }
        if (quiet && quiet()) {
            backend_.idle(500);
        } else {
            const auto pause = Clock::now() + 20ms;
            while (!dataAvailable(serial_) && Clock::now() < pause)
                std::this_thread::sleep_for(1ms);
            backend_.idle(10);
        }
        schedule();
    }

    HeadlessBackend& backend_;
    const Ui& ui_;
    const SerialPort& serial_;
    Clock::time_point deadline_ = Clock::now() + 10s;
};

// ---- The whole program with COM1 on a device of the test ----

class SerialFaultRun : public ProgramTest {
  protected:
    SerialFaultRun() {
        receiveOnCom1(config);
        pacing.quiet = [this] { return writer.finished.load(); };
        pacing.watched = {"Serial I/O-Error", "nicht verstanden", "Daten restauriert",
                          "Datensatz fehlerhaft"};
        pacing.finish = [this] {
            entriesAtEnd = program.store.totalCount();
            errorAtEnd = program.serial.serialErrorText;
            backend.type("qq");
            backend.inspect(
                [this] { reminderShown = findOnScreen(program.ui, "Erinnerung").found(); });
            backend.type(" ");
        };
    }

    /// Runs the program with COM1 on address; the sender starts once the RTS prompt is
    /// answered (the prompt empties the receiver). The exit code.
    int runWith(const std::string& address, std::function<void()> sender) {
        EnvironmentSetting com1("RIREZOR_COM1", address);
        backend.type(" ");  // the RTS prompt
        pacing.begin = [this, sender = std::move(sender)] { writer.start(sender); };
        pacing.schedule();
        int code = -1;
        try {
            code = run();
        } catch (const ScriptRunDry& dry) {
            ADD_FAILURE() << dry.what();
        }
        writer.join();  // before the test's device goes
        return code;
    }

    /// Entries 1..3 of the file and then the records of the calls numbered received.
    static std::string expectedFile(const std::vector<int>& received) {
        std::string bytes = testCalls(1, 3);
        for (const int n : received) {
            const ChargeRecordBytes record = encodeChargeEntry(testCall(n));
            bytes.append(record.begin(), record.end());
        }
        return bytes;
    }

    /// lostLines: how many times the line going away must have been reported (message 7).
    void expectEnd(int exitCode, size_t entries, size_t lostLines = 0) {
        EXPECT_EQ(exitCode, 0);
        EXPECT_FALSE(pacing.timedOut) << program.store.totalCount() << " entries when time ran out\n"
                                      << pacing.lastScreen;
        EXPECT_TRUE(reminderShown);  // the keys after the fault were served
        EXPECT_EQ(pacing.messagesSeen.size(), lostLines)
            << (pacing.messagesSeen.empty() ? "" : pacing.messagesSeen.front());
        for (const std::string& screen : pacing.messagesSeen)
            EXPECT_NE(screen.find("RS232-READ: Verbindung unterbrochen (COM1)"), std::string::npos)
                << screen;
        EXPECT_EQ(entriesAtEnd, entries);
    }

    Writer writer;  // destroyed first: the sender stops before its device goes
    LivePacing pacing{backend, program.ui, program.serial};
    bool reminderShown = false;
    size_t entriesAtEnd = 0;  // in the store when the script began to leave
    std::string errorAtEnd;   // serialErrorText then
};

std::vector<int> numbers(int first, int last) {
    std::vector<int> list;
    for (int n = first; n <= last; ++n) list.push_back(n);
    return list;
}

TEST_F(SerialFaultRun, TheDeviceVanishingMidLineLosesNoWholeLineAndTheProgramGoesOn) {
    writeFiles(3);
    PtyPeer pty;
    ASSERT_FALSE(pty.path.empty());
    // Done once the loss of the line has been reported.
    pacing.done = [this] {
        return program.store.totalCount() == 3 + 20 && !pacing.messagesSeen.empty();
    };

    const int code = runWith(pty.path, [&pty] {
        for (int n = 4; n <= 23; ++n) pty.write(sentLine(n));
        pty.write(sentLine(24).substr(0, 20));
        pty.drained();
        pty.closeMaster();
    });

    // The line cut off by the end of the device is not taken; the loss is shown once.
    expectEnd(code, 3 + 20, 1);
    EXPECT_EQ(errorAtEnd, "RS232-READ: Verbindung unterbrochen (COM1)");
    EXPECT_TRUE(folder.read("TEST.GEB") == expectedFile(numbers(4, 23)))
        << "the charge file differs";
}

TEST_F(SerialFaultRun, GarbageNulBurstsAndLinesWithoutEndLoseNoGoodLine) {
    writeFiles(3);
    PtyPeer pty;
    ASSERT_FALSE(pty.path.empty());
    std::string garbage;
    uint32_t seed = 12345;
    while (garbage.size() < 2 * MAX_LINE) {  // anything but a line feed
        seed = seed * 1103515245 + 12345;
        const char c = static_cast<char>(seed >> 16);
        if (c != '\n') garbage += c;
    }
    pacing.done = [this] { return program.store.totalCount() == 3 + 5; };

    const int code = runWith(pty.path, [&] {
        pty.write(sentLine(4));
        pty.write(garbage);  // two lines' worth: each ends at 255 bytes
        pty.write(sentLine(5));
        pty.write(std::string(300, '\0'));  // filler, running into the next line
        pty.write(sentLine(6));
        pty.write(std::string(MAX_LINE, 'x'));
        pty.write(std::string(MAX_LINE, 'y'));
        pty.write(sentLine(7));
        pty.write(sentLine(8));
        pty.drained();
    });

    expectEnd(code, 3 + 5);
    EXPECT_TRUE(folder.read("TEST.GEB") == expectedFile(numbers(4, 8)))
        << "the charge file differs";
}

// ---- A network serial server that closes the connection ----

/// A listening socket on 127.0.0.1 with a port of the system's choice.
class TcpServer {
  public:
    TcpServer() {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(listener_, 4) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port = ntohs(address.sin_port);
    }
    ~TcpServer() {
        for (const int c : connections_) close(c);
        if (listener_ >= 0) close(listener_);
    }
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    /// The next connection, waited for (really) at most 10 s; -1 when none came.
    int accept() {
        pollfd p{listener_, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0) return -1;
        const int c = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c >= 0) connections_.push_back(c);
        return c;
    }
    static bool send(int connection, std::string_view bytes) {
        return connection >= 0 && ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
                                      static_cast<ssize_t>(bytes.size());
    }
    /// The server closes the connection.
    void hangUp(int connection) {
        std::erase(connections_, connection);
        close(connection);
    }

    uint16_t port = 0;  // 0 when the socket could not be set up
    int accepted = 0;

  private:
    int listener_ = -1;
    std::vector<int> connections_;
};

TEST_F(SerialFaultRun, AClosedTcpConnectionIsMadeAgainAndNoLineIsLost) {
    writeFiles(3);
    TcpServer server;
    ASSERT_NE(server.port, 0);
    pacing.done = [this] {
        return program.store.totalCount() == 3 + 20 && pacing.messagesSeen.size() == 2;
    };
    pacing.quiet = nullptr;  // the server cannot tell what the program has read: no time-outs

    const int code = runWith("tcp:127.0.0.1:" + std::to_string(server.port), [&] {
        for (const int first : {4, 14}) {
            const int connection = server.accept();
            for (int n = first; n < first + 10; ++n) TcpServer::send(connection, sentLine(n));
            server.hangUp(connection);
        }
    });

    expectEnd(code, 3 + 20, 2);  // each closed connection is reported once
    EXPECT_EQ(errorAtEnd, "RS232-READ: Verbindung unterbrochen (COM1)");
    EXPECT_TRUE(folder.read("TEST.GEB") == expectedFile(numbers(4, 23)))
        << "the charge file differs";
}

// ---- The driver alone on a pseudo-terminal ----

class SerialFaultLine : public ::testing::Test {
  protected:
    void install(unsigned baud) {
        ASSERT_FALSE(pty.path.empty());
        serial.ports[0].present = true;
        serial.ports[0].setting.path = pty.path;
        installPort(serial, 1, 4);
        configurePort(serial, 1, baud, 8, 1, 'N');
        ASSERT_TRUE(serial.device) << serial.serialErrorText;
        ASSERT_FALSE(serial.serialErrorFlag) << serial.serialErrorText;
        setRts(serial, 1, true);
        pacing.schedule();
    }

    /// Reads lines until count have come, bounded by 60 s of real time.
    std::vector<std::string> readLines(size_t count) {
        std::vector<std::string> lines;
        const auto deadline = Clock::now() + 60s;
        while (lines.size() < count && Clock::now() < deadline) {
            if (!dataAvailable(serial)) {
                std::this_thread::sleep_for(1ms);
                continue;
            }
            std::string line = readLine(waiter, serial);
            EXPECT_FALSE(serial.serialErrorFlag) << serial.serialErrorText;
            if (!line.empty()) lines.push_back(std::move(line));
        }
        return lines;
    }

    static std::vector<std::string> expectedLines(int first, int last) {
        std::vector<std::string> lines;
        for (int n = first; n <= last; ++n) lines.push_back(chargeLine(testCall(n)));
        return lines;
    }

    PtyPeer pty;
    HeadlessUi h;
    UiWaiter waiter{h.ui};
    SerialPort serial;
    Writer writer;  // before serial goes: the sender stops first
    LivePacing pacing{h.backend, h.ui, serial};
};

TEST_F(SerialFaultLine, ABurstPastTheRingIsHeldBackNotLost) {
    ASSERT_NO_FATAL_FAILURE(install(9600));
    std::string burst;  // what a sender that ignores RTS puts on the line at once
    for (int n = 1; n <= 100; ++n) burst += sentLine(n);
    ASSERT_GT(burst.size(), 4u * RX_BUFFER_SIZE);
    writer.start([&] {
        pty.write(burst);
        pty.drained();
    });

    // Nobody reads: the ring fills up and the rest waits in the system's buffer.
    const auto deadline = Clock::now() + 10s;
    while (!ringFull(serial.device->ring) && Clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(ringFull(serial.device->ring));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(unreadBytes(serial.device->ring), RX_BUFFER_SIZE - 1);
    EXPECT_GT(pty.unread(), 0);

    EXPECT_EQ(readLines(100), expectedLines(1, 100));
    EXPECT_EQ(serial.device->ring.lineStatusError.load(), 0);
}

// The lines go through the line parser into the receive log, whose records the intake appends
// to the charge file unchanged (the store, at most 1200 entries, could not hold them all).
TEST_F(SerialFaultLine, TenThousandLinesAt115200BaudReachTheReceiveLogWholeOnceAndInOrder) {
    TempFolder folder;
    CurrentFolder inFolder{folder.root()};
    ASSERT_NO_FATAL_FAILURE(install(115200));
    constexpr int COUNT = 10000;
    writer.start([&] {
        std::string chunk;
        for (int n = 1; n <= COUNT; ++n) {
            chunk += sentLine(n);
            if (chunk.size() >= 4096 || n == COUNT) {
                pty.write(chunk);
                chunk.clear();
            }
        }
        pty.drained();
    });
    ConfigRecord config = defaultConfigRecord();
    config.firmwareVersion = 1;
    PbxLineState state;
    ReceiveFlags receive;
    EntryStore store;
    SubscriberTable subscribers;
    SpeedDialDirectory directory;
    LogIntakeState intake;
    PbxLineContext context{h.ui,        serial,    state,  receive, config,       store,
                           subscribers, directory, intake, nullptr, PrinterEcho{}};
    const size_t logSize = COUNT * CHARGE_RECORD_SIZE;

    const auto deadline = Clock::now() + 50s;
    while (Clock::now() < deadline && !writer.finished) {
        if (dataAvailable(serial))
            processPbxLine(context);
        else
            std::this_thread::sleep_for(1ms);
    }
    // Every byte is in the ring now: what is left are whole lines.
    while (dataAvailable(serial) && Clock::now() < deadline) processPbxLine(context);

    EXPECT_FALSE(serial.serialErrorFlag) << serial.serialErrorText;
    std::string expected;
    for (int n = 1; n <= COUNT; ++n) {
        const ChargeRecordBytes record = encodeChargeEntry(testCall(n));
        expected.append(record.begin(), record.end());
    }
    const std::string log = folder.read(RECEIVE_LOG_NAME);
    EXPECT_EQ(log.size(), logSize);
    EXPECT_TRUE(log == expected) << "lost, doubled or out of order";
    EXPECT_TRUE(intake.pendingEntries.empty());
}

TEST_F(SerialFaultLine, AVanishedDeviceIsNotPolledInALoopAndClosesAtOnce) {
    ASSERT_NO_FATAL_FAILURE(install(9600));
    pty.closeMaster();
    // The reader thread now sees a hung-up device; it must look again calmly, not spin.
    const std::clock_t before = std::clock();
    std::this_thread::sleep_for(500ms);
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC;
    EXPECT_LT(cpuMs, 100.0);
    EXPECT_FALSE(dataAvailable(serial));
    const auto start = Clock::now();
    removePort(serial, 1, 4);
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_FALSE(serial.device);
}

}  // namespace
}  // namespace rz
