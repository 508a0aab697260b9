// konvert <Quelle>[.GEB] [<Ziel>[.LOG]]: converts a charge file of the memory-extension tool into
// a log file for rirezor. This file binds the converter to the process: arguments, standard
// output, the keyboard and the system date.

#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "konvert/console_output.h"
#include "konvert/konvert.h"
#include "platform/cp437.h"
#include "platform/date_time.h"

namespace {

// The arguments arrive as UTF-8 from the shell; the program works in CP437.
std::vector<std::string> cp437Arguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(rz::cp437(argv[i]));
    return arguments;
}

// Waits for one key on a terminal, without echo; keys typed before and the rest of a key's
// sequence are thrown away. Without a terminal there is nobody to wait for.
void waitForAnyKey() {
    if (!isatty(STDIN_FILENO)) return;
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    tcflush(STDIN_FILENO, TCIFLUSH);
    char key = 0;
    while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    }
    tcflush(STDIN_FILENO, TCIFLUSH);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_CTYPE, "");
    rz::ConsoleOutput out;
    out.terminal = isatty(STDOUT_FILENO) != 0;
    out.codeset = nl_langinfo(CODESET);
    out.emit = [](std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); };
    out.flush = [] { std::fflush(stdout); };
    out.milliseconds = [] {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    };
    rz::KonvertContext context{out, rz::localNow(), waitForAnyKey};
    const int exitCode = rz::runKonvert(cp437Arguments(argc, argv), context);
    rz::flushOutput(out);
    return exitCode;
}
