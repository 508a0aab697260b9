// links: rz_directory util
// A page of the charge list from the key to the screen, over a pseudo-terminal, beside less:
//   - keyToScreen/rirezor: the program itself with a full installation (1200 entries, 50 rows)
//     in a child on a pseudo-terminal of 80 x 50, PgUp and PgDn in turn, each time from writing
//     the key to the terminal until the whole new page has been read from it;
//   - keyToScreen/less: less on a text of 2000 lines of 78 characters, on the same terminal and
//     with the same keys.
// The goal: at most 1.3 times less. Counters: the bytes of one page and the write calls the
// program made for it, as the kernel counts them (/proc/<pid>/io).
//
// How long a page is, is measured once before the timing, by reading until the terminal stays
// quiet; the timed reads then wait for exactly that many bytes.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_data.h"

namespace rz::bench {
namespace {

constexpr const char* PAGE_UP = "\033[5~";
constexpr const char* PAGE_DOWN = "\033[6~";
constexpr int QUIET_MS = 300;  // a screen is complete when nothing more comes for so long
constexpr int PAGE_TIMEOUT_MS = 2000;
constexpr int TEXT_LINES = 2000;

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

/// PgUp and PgDn in turn, each timed from the key to the last byte of its page.
void turnPages(benchmark::State& state, const ProgramOnTerminal& program) {
    const std::string keys[2] = {PAGE_UP, PAGE_DOWN};
    size_t pageBytes[2] = {};
    for (int warmUp = 0; warmUp < 2; ++warmUp) {
        for (int k = 0; k < 2; ++k) {
            program.send(keys[k]);
            pageBytes[k] = program.readUntilQuiet();
        }
    }
    if (pageBytes[0] == 0 || pageBytes[1] == 0) {
        state.SkipWithError("a page key changed nothing on the terminal");
        return;
    }
    const long writesBefore = program.writeCalls();
    int k = 0;
    for (auto _ : state) {
        program.send(keys[k]);
        if (!program.readBytes(pageBytes[k])) {
            state.SkipWithError("a page did not come as long as before");
            return;
        }
        k = 1 - k;
    }
    state.counters["bytes_per_page"] = static_cast<double>(pageBytes[0] + pageBytes[1]) / 2;
    state.counters["writes_per_page"] = static_cast<double>(program.writeCalls() - writesBefore) /
                                        static_cast<double>(state.iterations());
}

void keyToScreenRirezor(benchmark::State& state) {
    ScratchFolder folder;
    writeInstallation();
    ProgramOnTerminal program({RZ_BINARY_DIR "/rirezor"});
    // The start shows the last page; loading a full store shows its messages, one key each.
    for (int i = 0; i < FULL_STORE_MESSAGES; ++i) {
        program.readUntilQuiet();
        program.send(" ");
    }
    program.readUntilQuiet();
    turnPages(state, program);
}

void keyToScreenLess(benchmark::State& state) {
    ScratchFolder folder;
    std::string text;
    for (int line = 1; line <= TEXT_LINES; ++line) {
        char number[16];
        std::snprintf(number, sizeof number, "%6d ", line);
        text += number + std::string(71, static_cast<char>('a' + line % 26)) + "\n";
    }
    writeFile("TEXT.TXT", text);
    ProgramOnTerminal program({"less", "TEXT.TXT"});
    program.readUntilQuiet();
    program.send(PAGE_DOWN);  // from the second page PgUp and PgDn go back and forth
    program.readUntilQuiet();
    turnPages(state, program);
}

BENCHMARK(keyToScreenRirezor)
    ->Name("keyToScreen/rirezor")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(keyToScreenLess)->Name("keyToScreen/less")->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace rz::bench

BENCHMARK_MAIN();
