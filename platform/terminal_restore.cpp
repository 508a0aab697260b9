#include "platform/terminal_restore.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>

namespace rz {
namespace {

constexpr std::array<int, 9> FATAL_SIGNALS = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
                                              SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// The one piece of process-wide mutable state: a signal handler receives nothing but the signal
// number, so what it must restore has to lie where it can reach it. It is written only while
// the handlers are disarmed and read only by the handler.
struct RestoreState {
    volatile sig_atomic_t armed = 0;
    bool installed = false;
    int inputFd = 0;
    int outputFd = 1;
    termios settings{};
    std::array<char, 512> reset{};
    size_t resetLength = 0;
    std::array<struct sigaction, FATAL_SIGNALS.size()> previous{};
};

RestoreState restoreState;

// Only async-signal-safe calls: write, tcsetattr, sigaction, raise.
void onFatalSignal(int signal) {
    RestoreState& s = restoreState;
    if (s.armed) {
        s.armed = 0;
        const char* p = s.reset.data();
        size_t left = s.resetLength;
        while (left > 0) {
            const ssize_t n = write(s.outputFd, p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<size_t>(n);
        }
        tcsetattr(s.inputFd, TCSANOW, &s.settings);
    }
    for (size_t i = 0; i < FATAL_SIGNALS.size(); ++i) {
        if (FATAL_SIGNALS[i] == signal) sigaction(signal, &s.previous[i], nullptr);
    }
    // Blocked while this handler runs; delivered with the previous disposition on return.
    raise(signal);
}

}  // namespace

void installFatalSignalHandlers() {
    RestoreState& s = restoreState;
    if (s.installed) return;
    s.armed = 0;
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < FATAL_SIGNALS.size(); ++i) {
        sigaction(FATAL_SIGNALS[i], &action, &s.previous[i]);
    }
    s.installed = true;
}

void armTerminalRestore(int inputFd, int outputFd, const termios& settings,
                        const std::string& resetSequence) {
    RestoreState& s = restoreState;
    s.armed = 0;
    s.inputFd = inputFd;
    s.outputFd = outputFd;
    s.settings = settings;
    s.resetLength = std::min(resetSequence.size(), s.reset.size() - 1);
    std::memcpy(s.reset.data(), resetSequence.data(), s.resetLength);
    s.armed = 1;
}

void removeFatalSignalHandlers() {
    RestoreState& s = restoreState;
    s.armed = 0;
    if (!s.installed) return;
    for (size_t i = 0; i < FATAL_SIGNALS.size(); ++i) {
        sigaction(FATAL_SIGNALS[i], &s.previous[i], nullptr);
    }
    s.installed = false;
}

}  // namespace rz
