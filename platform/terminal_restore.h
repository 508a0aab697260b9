#pragma once
// Puts the terminal back into the state the shell left it in when the program dies of a fatal
// signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGHUP, SIGINT, SIGQUIT): the
// handler restores the saved line settings, writes the terminal's reset sequence and then lets
// the signal take its previous course. Only one terminal is guarded at a time.

#include <termios.h>

#include <string>

namespace rz {

/// Installs the handlers (disarmed, so a signal before armTerminalRestore only takes its
/// previous course). Call before curses installs handlers of its own.
void installFatalSignalHandlers();

/// Arms the handlers: on a fatal signal, `settings` go back to `inputFd` and `resetSequence`
/// (cut to 511 bytes) to `outputFd`.
void armTerminalRestore(int inputFd, int outputFd, const termios& settings,
                        const std::string& resetSequence);

/// Disarms the handlers and gives every signal its previous disposition again.
void removeFatalSignalHandlers();

}  // namespace rz
