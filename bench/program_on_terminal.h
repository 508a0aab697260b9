#pragma once
// A program in a child process on a pseudo-terminal of 80 x 50 cells, for the benchmarks that
// time what reaches a terminal.

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace rz::bench {

constexpr int QUIET_MS = 300;  // a screen is complete when nothing more comes for so long
constexpr int PAGE_TIMEOUT_MS = 2000;

/// A program in a child process on a pseudo-terminal of 80 x 50 cells.
class ProgramOnTerminal {
  public:
    explicit ProgramOnTerminal(const std::vector<std::string>& command) {
        winsize size{};
        size.ws_col = 80;
        size.ws_row = 50;
        child_ = forkpty(&master_, nullptr, nullptr, &size);
        if (child_ < 0) std::abort();
        if (child_ == 0) {
            setenv("TERM", "xterm-256color", 1);
            setenv("LESSHISTFILE", "-", 1);
            unsetenv("LESS");
            std::vector<char*> arguments;
            for (const std::string& a : command) arguments.push_back(const_cast<char*>(a.c_str()));
            arguments.push_back(nullptr);
            execvp(arguments[0], arguments.data());
            _exit(127);
        }
    }
    ~ProgramOnTerminal() {
        kill(child_, SIGTERM);
        readUntilQuiet();
        waitpid(child_, nullptr, 0);
        close(master_);
    }
    ProgramOnTerminal(const ProgramOnTerminal&) = delete;
    ProgramOnTerminal& operator=(const ProgramOnTerminal&) = delete;

    void send(const std::string& keys) const {
        if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
            std::abort();
    }

    /// The number of bytes that arrive until the terminal stays quiet.
    size_t readUntilQuiet() const {
        size_t total = 0;
        while (size_t n = readSome(QUIET_MS)) total += n;
        return total;
    }

    /// Reads exactly count bytes; false when they do not come in time.
    bool readBytes(size_t count) const {
        while (count > 0) {
            const size_t n = readSome(PAGE_TIMEOUT_MS, count);
            if (n == 0) return false;
            count -= n;
        }
        return true;
    }

    /// Reads until text has arrived (it may be split across reads); false when it does not come
    /// in time.
    bool readUntilText(const std::string& text) const {
        std::string seen;
        while (seen.find(text) == std::string::npos) {
            const size_t n = readSome(PAGE_TIMEOUT_MS);
            if (n == 0) return false;
            seen.append(buffer_.data(), n);
        }
        return true;
    }

    /// The write calls the program has made so far.
    long writeCalls() const {
        std::ifstream io("/proc/" + std::to_string(child_) + "/io");
        std::string key;
        long value = 0;
        while (io >> key >> value)
            if (key == "syscw:") return value;
        return -1;
    }

  private:
    size_t readSome(int timeoutMs, size_t most = BUFFER_SIZE) const {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return 0;
        const ssize_t n = read(master_, buffer_.data(), std::min(most, BUFFER_SIZE));
        return n > 0 ? static_cast<size_t>(n) : 0;
    }

    static constexpr size_t BUFFER_SIZE = 65536;
    int master_ = -1;
    pid_t child_ = -1;
    mutable std::array<char, BUFFER_SIZE> buffer_{};
};

}  // namespace rz::bench
