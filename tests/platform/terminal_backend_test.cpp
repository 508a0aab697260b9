// The terminal backend on a pseudo-terminal: what it writes to the terminal and what it makes of
// the bytes a terminal sends, through the real terminal description of xterm-256color.

#include "platform/terminal_backend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/cp437.h"

namespace rz {
namespace {

class PseudoTerminal {
  public:
    PseudoTerminal(int columns, int lines) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        slave_ = ::open(ptsname(master_), O_RDWR | O_NOCTTY);
        resize(columns, lines);
    }
    ~PseudoTerminal() {
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return master_ >= 0 && slave_ >= 0; }
    int slave() const { return slave_; }
    TerminalConnection connection() const { return {slave_, slave_, "xterm-256color"}; }

    void resize(int columns, int lines) {
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(lines);
        ioctl(slave_, TIOCSWINSZ, &size);
    }

    /// What the program wrote, until the terminal stays quiet for 50 ms (at most 2 s).
    std::string output() const {
        std::string bytes;
        for (int round = 0; round < 40; ++round) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) break;
            char buffer[4096];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            bytes.append(buffer, static_cast<size_t>(n));
        }
        return bytes;
    }

    /// Bytes as a terminal sends them when keys are typed.
    void type(const std::string& bytes) const {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

  private:
    int master_ = -1;
    int slave_ = -1;
};

// The characters in terminal output, without its control sequences.
std::string textOf(const std::string& output) {
    std::string text;
    for (size_t i = 0; i < output.size(); ++i) {
        if (output[i] != '\033') {
            if (output[i] != '\r' && output[i] != '\n') text += output[i];
            continue;
        }
        if (++i >= output.size()) break;
        if (output[i] == '[') {  // CSI: parameters up to a final byte 40h..7Eh
            while (++i < output.size() && !(output[i] >= 0x40 && output[i] <= 0x7E)) {
            }
        } else if (output[i] == '(' || output[i] == ')') {
            ++i;  // character set designation
        }
    }
    return text;
}

class TerminalBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(terminal.ok());
        ASSERT_EQ(tcgetattr(terminal.slave(), &shellSettings), 0);
        image.rows = 25;
    }

    std::unique_ptr<TerminalBackend> open() {
        std::string error;
        auto backend = TerminalBackend::open(error, terminal.connection());
        EXPECT_NE(backend, nullptr) << error;
        return backend;
    }

    /// Lets the typed bytes arrive, then takes them in.
    void takeInput(TerminalBackend& backend) {
        backend.waitForInput(1000);
        backend.pollInput(keyboard, mouse);
    }

    std::vector<uint16_t> queuedWords() const {
        std::vector<uint16_t> words;
        for (int i = keyboard.head; i != keyboard.tail; i = (i + 1) % KEY_QUEUE_SLOTS) {
            words.push_back(keyboard.queue[static_cast<size_t>(i)]);
        }
        return words;
    }

    PseudoTerminal terminal{80, 25};
    termios shellSettings{};
    ScreenImage image;
    Keyboard keyboard;
    MouseDriver mouse;
};

TEST_F(TerminalBackendTest, RefusesAStreamThatIsNoTerminal) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    std::string error;
    EXPECT_EQ(TerminalBackend::open(error, {pipeEnds[0], pipeEnds[1], "xterm-256color"}), nullptr);
    EXPECT_EQ(error, "Ein- und Ausgabe sind kein Terminal.");
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

TEST_F(TerminalBackendTest, WritesOnlyWhatChanged) {
    auto backend = open();
    ASSERT_NE(backend, nullptr);
    image.at(1, 1) = {0xC9, 0x1E};
    image.at(2, 1) = {0xCD, 0x1E};
    backend->present(image);
    const std::string first = terminal.output();
    EXPECT_NE(first.find("╔═"), std::string::npos);

    backend->present(image);
    EXPECT_EQ(terminal.output(), "");  // an unchanged screen writes nothing

    image.at(40, 10) = {0x01, 0x07};
    backend->present(image);
    const std::string change = terminal.output();
    EXPECT_EQ(textOf(change), "☺");
    EXPECT_NE(change.find("\033[10;40H"), std::string::npos) << change;

    image.cursorColumn = 7;
    image.cursorRow = 3;
    backend->present(image);
    EXPECT_EQ(terminal.output(), "\033[3;7H");  // the cursor alone moves
}

// The write calls this thread has made, as the kernel counts them; -1 where it does not.
long writeCalls() {
    std::ifstream io("/proc/thread-self/io");
    std::string key;
    long value = 0;
    while (io >> key >> value)
        if (key == "syscw:") return value;
    return -1;
}

TEST_F(TerminalBackendTest, AScreenUpdateIsOneWrite) {
    auto backend = open();
    ASSERT_NE(backend, nullptr);
    backend->present(image);
    terminal.output();
    if (writeCalls() < 0) GTEST_SKIP() << "no write count in /proc";
    // A new page of the list: in every row some cells, in two colours, apart from each other
    // (the terminal's buffer takes the update before the test reads it).
    for (int row = 2; row <= 24; ++row) {
        for (int column = 3; column <= 75; column += 18) {
            image.at(column, row) = {static_cast<uint8_t>('0' + row % 10), 0x1E};
            image.at(column + 1, row) = {0xB3, 0x17};
        }
    }
    image.cursorVisible = false;
    const long before = writeCalls();
    backend->present(image);
    EXPECT_EQ(writeCalls() - before, 1);
    std::string expected;
    for (int row = 2; row <= 24; ++row)
        for (int column = 3; column <= 75; column += 18) expected += std::to_string(row % 10) + "│";
    std::string text = textOf(terminal.output());
    std::erase(text, ' ');  // unchanged blanks between the cells may be written again
    EXPECT_EQ(text, expected);
}

TEST_F(TerminalBackendTest, ColoursAndBlinkThroughTheTerminalDescription) {
    auto backend = open();
    ASSERT_NE(backend, nullptr);
    backend->present(image);
    terminal.output();
    image.at(10, 5) = {'A', 0x9E};  // blinking yellow on blue
    backend->present(image);
    const std::string out = terminal.output();
    EXPECT_NE(out.find("\033[0;5m"), std::string::npos) << out;  // blink
    EXPECT_NE(out.find("\033[93m"), std::string::npos) << out;   // bright yellow
    EXPECT_NE(out.find("\033[44m"), std::string::npos) << out;   // blue
}

TEST_F(TerminalBackendTest, ATerminalThatScrollsAtItsLastCellGetsItLeftOut) {
    // "ansi" wraps at once behind its last column: writing the bottom-right cell would scroll
    // the whole screen up by a row.
    for (const char* type : {"ansi", "xterm-256color"}) {
        std::string error;
        auto backend = TerminalBackend::open(error, {terminal.slave(), terminal.slave(), type});
        ASSERT_NE(backend, nullptr) << error;
        image.at(79, 25) = {'Y', 0x07};
        image.at(80, 25) = {'Z', 0x07};
        backend->present(image);
        const std::string text = textOf(terminal.output());
        EXPECT_NE(text.find('Y'), std::string::npos) << type;
        EXPECT_EQ(text.find('Z') != std::string::npos, std::string(type) != "ansi") << type;
        backend.reset();
        terminal.output();
    }
}

TEST_F(TerminalBackendTest, KeysBecomePcKeyWords) {
    auto backend = open();
    ASSERT_NE(backend, nullptr);
    backend->present(image);
    terminal.output();
    // Ctrl+Left, Ctrl+Del, Shift+F1, F1, Shift+Ins, Home as tmux sends it, ä, Ctrl+C, Enter.
    terminal.type("\033[1;5D\033[3;5~\033[1;2P\033OP\033[2;2~\033[1~\xC3\xA4\x03\r");
    takeInput(*backend);
    EXPECT_EQ(queuedWords(), (std::vector<uint16_t>{0x73E0, 0x0600, 0x5400, 0x3B00, 0x52E0, 0x47E0,
                                                    0x0084, 0x2E03, 0x1C0D}));
    EXPECT_EQ(keyboard.shiftFlags, SHIFT_INSERT);  // Enter; the Ins key toggled insert

    flushKeys(keyboard);
    terminal.type("\033[2;2~");
    takeInput(*backend);
    EXPECT_EQ(keyboard.shiftFlags, SHIFT_LEFT);  // Shift+Ins, insert toggled off again
}

TEST_F(TerminalBackendTest, APasteLongerThanTheKeyboardQueueArrivesWhole) {
    auto backend = open();
    ASSERT_NE(backend, nullptr);
    std::string pasted;
    for (int i = 0; i < 200; ++i) pasted += static_cast<char>('a' + i % 26);
    terminal.type(pasted + "\r");
    std::string read;
    while (read.size() < pasted.size() + 1) {
        takeInput(*backend);  // the pseudo-terminal may pass the bytes on in pieces
        if (!keyPressed(keyboard)) break;
        while (keyPressed(keyboard)) read += static_cast<char>(readKey(keyboard));
    }
    EXPECT_EQ(read, pasted + "\r");
}

TEST_F(TerminalBackendTest, MouseReportsFeedTheMouseDriver) {
    auto backend = open();
    ASSERT_NE(backend, nullptr);
    backend->present(image);
    terminal.output();
    terminal.type("\033[<0;11;6M\033[<0;11;6m");  // left click at cell (10, 5)
    takeInput(*backend);
    int x = 0, y = 0;
    EXPECT_EQ(takePressCount(mouse, 0, x, y), 1);
    EXPECT_EQ(x, 80);
    EXPECT_EQ(y, 40);
    EXPECT_EQ(mouse.buttons, 0);

    terminal.type("\033[<6;3;4M");  // right button held, with Shift
    takeInput(*backend);
    EXPECT_EQ(takePressCount(mouse, 1, x, y), 1);
    EXPECT_EQ(mouse.buttons, 0x02);
    EXPECT_EQ(keyboard.shiftFlags, SHIFT_LEFT);

    // Curses drops a release that comes with a motion report; the next press still counts.
    terminal.type("\033[<6;3;4m\033[<35;31;6M");
    takeInput(*backend);
    EXPECT_EQ(mouse.x, 240);
    EXPECT_EQ(mouse.y, 40);
    EXPECT_EQ(keyboard.shiftFlags, 0);
    terminal.type("\033[<2;5;5M\033[<2;5;5m");
    takeInput(*backend);
    EXPECT_EQ(takePressCount(mouse, 1, x, y), 1);
    EXPECT_EQ(x, 32);
    EXPECT_EQ(mouse.buttons, 0);
}

TEST_F(TerminalBackendTest, SmallTerminalGetsANoticeUntilEnlarged) {
    terminal.resize(60, 20);
    auto backend = open();
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->availableRows(), 25);
    image.at(1, 1) = {0xC9, 0x07};
    backend->present(image);
    const std::string notice = terminal.output();
    EXPECT_NE(notice.find("Das Terminal ist zu klein"), std::string::npos) << notice;
    EXPECT_EQ(notice.find("╔"), std::string::npos);
    backend->present(image);
    EXPECT_EQ(terminal.output(), "");  // the notice stays without being written again

    // Repainted at once, and nothing clears the terminal behind it.
    const std::string clear = "\033[2J";
    terminal.resize(80, 50);
    raise(SIGWINCH);
    backend->pollInput(keyboard, mouse);
    backend->pollInput(keyboard, mouse);
    const std::string repainted = terminal.output();
    EXPECT_NE(repainted.find("╔"), std::string::npos);
    EXPECT_LT(repainted.rfind(clear), repainted.find("╔")) << repainted;
    EXPECT_EQ(backend->availableRows(), 50);

    terminal.resize(70, 20);  // made small again: the notice comes back
    raise(SIGWINCH);
    backend->pollInput(keyboard, mouse);
    backend->pollInput(keyboard, mouse);
    const std::string again = terminal.output();
    EXPECT_NE(again.find("vorhanden 70 x"), std::string::npos);
    EXPECT_LT(again.rfind(clear), again.find("Das Terminal")) << again;
}

TEST_F(TerminalBackendTest, KeysAndClicksWhileTheNoticeIsShownAreDropped) {
    terminal.resize(60, 20);
    auto backend = open();
    ASSERT_NE(backend, nullptr);
    backend->present(image);
    ASSERT_NE(terminal.output().find("Das Terminal ist zu klein"), std::string::npos);
    terminal.type("qq\033OP\033[<0;11;6M\033[<0;11;6m");  // Q, Q, F1 and a left click
    takeInput(*backend);
    EXPECT_EQ(queuedWords(), std::vector<uint16_t>{});
    int x = 0, y = 0;
    EXPECT_EQ(takePressCount(mouse, 0, x, y), 0);

    terminal.resize(80, 25);
    raise(SIGWINCH);
    backend->pollInput(keyboard, mouse);  // the signal wakes the program, which repaints
    terminal.type("q\033[<0;11;6M\033[<0;11;6m");
    takeInput(*backend);
    EXPECT_EQ(queuedWords(), std::vector<uint16_t>{0x1071});  // taken again once the screen shows
    EXPECT_EQ(takePressCount(mouse, 0, x, y), 1);
}

TEST_F(TerminalBackendTest, ClosingRestoresTheTerminal) {
    auto backend = open();
    ASSERT_NE(backend, nullptr);
    backend->present(image);
    termios raw{};
    tcgetattr(terminal.slave(), &raw);
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
    terminal.output();

    backend.reset();
    const std::string out = terminal.output();
    EXPECT_NE(out.find("\033[?1049l"), std::string::npos);  // the normal screen again
    EXPECT_NE(out.find("\033[?1003l"), std::string::npos);  // no more mouse reports
    termios restored{};
    tcgetattr(terminal.slave(), &restored);
    EXPECT_EQ(restored.c_lflag, shellSettings.c_lflag);
    EXPECT_EQ(restored.c_iflag, shellSettings.c_iflag);
    EXPECT_EQ(restored.c_oflag, shellSettings.c_oflag);
}

TEST_F(TerminalBackendTest, FatalSignalRestoresTheTerminalAndEndsTheProcess) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        auto backend = TerminalBackend::open(error, terminal.connection());
        if (!backend) _exit(99);
        backend->present(image);
        raise(SIGTERM);
        _exit(98);  // not reached: the signal ends the process
    }
    const std::string out = terminal.output();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_NE((out + terminal.output()).find("\033[?1049l"), std::string::npos);
    termios restored{};
    tcgetattr(terminal.slave(), &restored);
    EXPECT_EQ(restored.c_lflag, shellSettings.c_lflag);
}

}  // namespace
}  // namespace rz
