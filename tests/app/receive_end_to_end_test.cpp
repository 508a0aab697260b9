// Receiving end to end: pbxsim prints charge lines at full speed onto a pseudo-terminal (or a
// loopback TCP connection) that the whole program has as its COM1, running on the headless
// backend. The script answers the RTS prompt, then idles until the lines are in (bounded by a
// real-time deadline) and leaves through Q and the exit reminder; the charge file must then
// hold exactly the records of the lines sent, in order.
//
// The virtual clock runs instantly, but the bytes come in real time: while the program waits
// for them, every script step lets only 10 ms of virtual time pass and first waits (really,
// briefly) until the reader thread has stored a byte, so no receive wait can time out while
// pbxsim is still sending.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "acquisition/serial_port.h"
#include "tests/app/program_fixture.h"
#include "tests/app/receive_fixture.h"
#include "tests/support/com1_config.h"

extern char** environ;

namespace rz {
namespace {

using Clock = std::chrono::steady_clock;

const std::string PBXSIM = std::string(RZ_BINARY_DIR) + "/tools/pbxsim";

/// pbxsim as a child process; its first output line is the value for RIREZOR_COM1.
class PbxSim {
  public:
    /// Starts pbxsim and stops it as soon as it has named its line, before it sends anything
    /// (resume lets it go on). False when it did not name one within 10 s.
    bool start(const std::vector<std::string>& options) {
        int out[2];
        if (pipe(out) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> words{PBXSIM};
        words.insert(words.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        const int spawned =
            posix_spawn(&pid_, PBXSIM.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) {
            pid_ = -1;
            close(out[0]);
            return false;
        }
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        char c = 0;
        while (Clock::now() < deadline) {
            pollfd p{out[0], POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            if (read(out[0], &c, 1) != 1 || c == '\n') break;
            address += c;
        }
        close(out[0]);
        if (c != '\n' || address.empty()) return false;
        kill(pid_, SIGSTOP);
        return true;
    }

    void resume() const {
        if (pid_ > 0) kill(pid_, SIGCONT);
    }

    /// The exit code once pbxsim has ended, at most 30 s from now (a loaded machine gives a
    /// sanitizer build's exit seconds); -1 when it had to be ended.
    int finish() {
        if (pid_ <= 0) return -1;
        resume();
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                pid_ = -1;
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    ~PbxSim() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }

    std::string address;

  private:
    pid_t pid_ = -1;
};

// ---- The lines pbxsim prints and the records they must become ----

std::string two(int value) {
    return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
           static_cast<char>('0' + value % 10);
}

std::string right(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

/// A G, K or V line in the PBX's columns and the entry it stands for.
std::string chargeLine(const ChargeEntry& e) {
    const char kind = static_cast<char>(e.callType);
    const std::string subscriber =
        e.subscriber == 255 ? "AVA" : right(std::to_string(e.subscriber), 3);
    std::string number = e.number;
    number.resize(15, ' ');
    std::string line = std::string(" ") + kind + " " + subscriber + " | " + two(e.day) + "." +
                       two(e.month) + "." + two(e.year) + "  " + two(e.hour) + ":" + two(e.minute) +
                       " | " + number + " |";
    if (e.callType == CallType::Outgoing)
        line += " " + right(std::to_string(e.units), 5) + " |  " +
                right(std::to_string(e.amountHundredths / 100), 4) + "," +
                two(static_cast<int>(e.amountHundredths % 100));
    return line;
}

/// Call n of the stream: every kind, subscribers 10..99 and "AVA", suppressed numbers, dates
/// over two years, units and amounts up to four digits before the comma.
ChargeEntry streamCall(int n) {
    ChargeEntry e;
    e.callType = n % 7 == 3   ? CallType::Incoming
                 : n % 7 == 5 ? CallType::Connected
                              : CallType::Outgoing;
    e.subscriber = e.callType == CallType::Incoming && n % 3 == 0
                       ? 255
                       : static_cast<std::uint8_t>(10 + n % 90);
    e.day = static_cast<std::uint8_t>(1 + n % 28);
    e.month = static_cast<std::uint8_t>(1 + n / 28 % 12);
    e.year = static_cast<std::uint8_t>(24 + n / 336);
    e.hour = static_cast<std::uint8_t>(n % 24);
    e.minute = static_cast<std::uint8_t>(n * 7 % 60);
    if (!(e.callType == CallType::Incoming && n % 4 == 1))
        e.number = "0" + std::to_string(3000000LL + 7919LL * n * n).substr(0, 14);
    if (e.callType == CallType::Outgoing) {
        e.units = static_cast<std::uint16_t>(n % 400 + (n == 17 ? 9000 : 0));
        e.amountHundredths = static_cast<std::uint32_t>(e.units * 12 + n % 7);
    }
    return e;
}

// ---- The script that waits for the real bytes ----

/// Runs as an inspection while the program polls for input: answers what appears on screen,
/// lets pbxsim go on, waits briefly for bytes, and once the program has everything (or the
/// real-time deadline has passed) leaves through Q and the exit reminder.
class LiveScript {
  public:
    LiveScript(ProgramTest& test, PbxSim& sim) : test_(test), sim_(sim) {}

    /// Texts (UTF-8) that appear on screen and the keys typed when they do, in this order.
    std::vector<std::pair<std::string, std::string>> answers;
    std::vector<DateTime> answeredAt;  // the clock when each answer was typed
    std::function<bool()> done;
    bool timedOut = false;
    bool reminderShown = false;

    /// After the key that closes the RTS prompt.
    void schedule() {
        test_.backend.inspect([this] { step(); });
    }

  private:
    void step() {
        Program& p = test_.program;
        if (!resumed_) {
            resumed_ = true;
            sim_.resume();
        }
        if (!answers.empty() && findOnScreen(p.ui, answers.front().first).found()) {
            test_.backend.type(answers.front().second);
            answeredAt.push_back(test_.backend.now());
            answers.erase(answers.begin());
            schedule();
            return;
        }
        timedOut = Clock::now() > deadline_;
        if ((answers.empty() && done()) || timedOut) {
            test_.backend.type("qq");
            test_.backend.inspect(
                [this] { reminderShown = findOnScreen(test_.program.ui, "Erinnerung").found(); });
            test_.backend.type(" ");
            return;
        }
        const auto pause = Clock::now() + std::chrono::milliseconds(20);
        while (!dataAvailable(p.serial) && Clock::now() < pause)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        test_.backend.idle(10);
        schedule();
    }

    ProgramTest& test_;
    PbxSim& sim_;
    bool resumed_ = false;
    Clock::time_point deadline_ = Clock::now() + std::chrono::seconds(60);
};

class ReceiveEndToEnd : public ProgramTest {
  protected:
    ReceiveEndToEnd() {
        receiveOnCom1(config);
    }

    /// Writes the lines for pbxsim and starts it with them, stopped until the script resumes it.
    void startSim(const std::vector<std::string>& lines, std::vector<std::string> options) {
        ASSERT_EQ(access(PBXSIM.c_str(), X_OK), 0) << PBXSIM << " is missing: build pbxsim";
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        folder.write("lines.txt", text);
        // A later --interval wins over this one.
        options.insert(options.begin(), {"--file", folder.path("lines.txt"), "--interval", "0",
                                         "--linger", "20000"});
        ASSERT_TRUE(sim.start(options));
    }

    /// Runs the program with COM1 on pbxsim's line: the RTS prompt first, then the live script.
    int runLive(LiveScript& script) {
        EnvironmentSetting com1("RIREZOR_COM1", sim.address);
        backend.inspect(
            [this] { rtsPromptShown = findOnScreen(program.ui, "RTS - Control").found(); });
        backend.type(" ");
        script.schedule();
        try {
            return run();
        } catch (const ScriptRunDry& dry) {
            ADD_FAILURE() << dry.what();
            return -1;
        }
    }

    PbxSim sim;
    bool rtsPromptShown = false;
};

std::vector<ChargeEntry> stream(int count) {
    std::vector<ChargeEntry> calls;
    for (int n = 0; n < count; ++n) calls.push_back(streamCall(n));
    return calls;
}

std::vector<std::string> linesOf(const std::vector<ChargeEntry>& calls) {
    std::vector<std::string> lines;
    for (const ChargeEntry& e : calls) lines.push_back(chargeLine(e));
    return lines;
}

std::string recordsOf(const std::vector<ChargeEntry>& calls) {
    std::string bytes;
    for (const ChargeEntry& e : calls) {
        const ChargeRecordBytes record = encodeChargeEntry(e);
        bytes.append(record.begin(), record.end());
    }
    return bytes;
}

constexpr int STREAM_LINES = 500;
// pbxsim ends once the program has read everything; the program then shows that the line went
// away, and the message is answered at once (unanswered it would hold the list for its time-out).
const char* const LINE_GONE = "RS232-READ: Verbindung unterbrochen (COM1)";

TEST_F(ReceiveEndToEnd, FiveHundredLinesAtFullSpeedOnAPseudoTerminalReachTheChargeFile) {
    config.receiveProtocol = PROTOCOL_DBASE;
    writeFiles(3);
    const std::vector<ChargeEntry> calls = stream(STREAM_LINES);
    // The delay is only a margin: pbxsim is held until the RTS prompt is answered.
    ASSERT_NO_FATAL_FAILURE(startSim(linesOf(calls), {"--pty", "--delay", "300"}));
    LiveScript script(*this, sim);
    script.answers = {{LINE_GONE, " "}};
    script.done = [this] { return program.store.totalCount() == 3 + STREAM_LINES; };

    EXPECT_EQ(runLive(script), 0);
    EXPECT_FALSE(script.timedOut) << program.store.totalCount() << " entries when time ran out";
    EXPECT_TRUE(script.answers.empty()) << "no message that the line went away";
    EXPECT_TRUE(rtsPromptShown);
    EXPECT_TRUE(script.reminderShown);
    EXPECT_EQ(sim.finish(), 0);
    const std::string file = folder.read("TEST.GEB");
    EXPECT_EQ(file.size(), (3 + STREAM_LINES) * CHARGE_RECORD_SIZE);
    EXPECT_TRUE(file == testCalls(1, 3) + recordsOf(calls)) << "the charge file differs";
    EXPECT_FALSE(folder.exists("RIREZOR.LOG"));

    // One dBase protocol record per line.
    const std::string dbf = folder.read("GEB-PROT.DBF");
    ASSERT_GE(dbf.size(), 12u);
    const auto byte = [&](size_t i) { return static_cast<unsigned>(static_cast<uint8_t>(dbf[i])); };
    EXPECT_EQ(byte(4) | byte(5) << 8 | byte(6) << 16, static_cast<unsigned>(STREAM_LINES));
    const size_t headerLength = byte(8) | byte(9) << 8, recordLength = byte(10) | byte(11) << 8;
    EXPECT_EQ(dbf.size(), headerLength + STREAM_LINES * recordLength + 1);
    EXPECT_EQ(dbf.substr(headerLength, 4), " G  ");  // not deleted, TYP of the first line
}

TEST_F(ReceiveEndToEnd, TheSameOverALoopbackTcpConnectionWithTheLineEndsOfFirmware2) {
    config.receiveProtocol = PROTOCOL_TEXT;
    config.firmwareVersion = 2;
    writeFiles(3);
    const std::vector<ChargeEntry> calls = stream(STREAM_LINES);
    ASSERT_NO_FATAL_FAILURE(
        startSim(linesOf(calls), {"--tcp", "0", "--accept-wait", "20", "--firmware", "2"}));
    ASSERT_EQ(sim.address.rfind("tcp:127.0.0.1:", 0), 0u) << sim.address;
    LiveScript script(*this, sim);
    script.answers = {{LINE_GONE, " "}};
    script.done = [this] { return program.store.totalCount() == 3 + STREAM_LINES; };

    EXPECT_EQ(runLive(script), 0);
    EXPECT_FALSE(script.timedOut) << program.store.totalCount() << " entries when time ran out";
    EXPECT_TRUE(script.answers.empty()) << "no message that the line went away";
    EXPECT_EQ(sim.finish(), 0);
    EXPECT_TRUE(folder.read("TEST.GEB") == testCalls(1, 3) + recordsOf(calls))
        << "the charge file differs";
    const std::string protocol = folder.read("GEB-PROT.TXT");
    size_t lines = 0;
    for (size_t at = protocol.find("\r\n"); at != std::string::npos;
         at = protocol.find("\r\n", at + 2))
        ++lines;
    EXPECT_EQ(lines, 1u + STREAM_LINES);  // the heading and one line per call
}

TEST_F(ReceiveEndToEnd, ASubscriberSumLineBooksTheCompensationThroughTheProgram) {
    writeFiles(0);
    ChargeEntry first = streamCall(0), second = streamCall(1);
    first.subscriber = second.subscriber = 21;
    first.units = 5;
    first.amountHundredths = 61;
    second.units = 7;
    second.amountHundredths = 85;
    // The PBX counts 20 units and 2,42 DM: 8 units and 0,96 DM more than the program. The
    // sum is asked for later than the calls were made: each line comes half a second after
    // the one before, when the program has taken the calls into the charge file.
    std::vector<std::string> lines = linesOf({first, second});
    lines.push_back("Tln 21 Einh.:     20 Betrag:     2,42 DM");
    ASSERT_NO_FATAL_FAILURE(startSim(lines, {"--pty", "--delay", "300", "--interval", "500"}));
    LiveScript script(*this, sim);
    script.answers = {{"Wollen Sie eine Ausgleichsbuchung einfügen [J/N] ?", "j"},
                      {"Ausgleichsbuchung wird eingefügt.", " "},
                      {LINE_GONE, " "}};
    script.done = [this] { return program.store.totalCount() == 3; };

    EXPECT_EQ(runLive(script), 0);
    EXPECT_FALSE(script.timedOut) << program.store.totalCount() << " entries when time ran out";
    EXPECT_EQ(sim.finish(), 0);

    ASSERT_EQ(script.answeredAt.size(), 3u);
    const DateTime& at = script.answeredAt[0];  // "J": booked at once, no time passes
    ChargeEntry compensation;
    compensation.callType = CallType::Compensation;
    compensation.subscriber = 21;
    compensation.minute = static_cast<std::uint8_t>(at.minute);
    compensation.hour = static_cast<std::uint8_t>(at.hour);
    compensation.day = static_cast<std::uint8_t>(at.day);
    compensation.month = static_cast<std::uint8_t>(at.month);
    compensation.year = static_cast<std::uint8_t>(at.year - 1900);
    compensation.number = std::string(15, ' ');
    compensation.units = 8;
    compensation.amountHundredths = 96;
    const std::string file = folder.read("TEST.GEB");
    ASSERT_EQ(file.size(), 3u * CHARGE_RECORD_SIZE);
    EXPECT_TRUE(file == recordsOf({first, second, compensation})) << "the charge file differs";
}

}  // namespace
}  // namespace rz
