// konvert <Quelle>[.GEB] [<Ziel>[.LOG]]: converts a charge file of the memory-extension tool into
// a log file for rirezor. This file binds the converter to the process: arguments, standard
// output, the keyboard and the system date.

#include <langinfo.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "konvert/console_output.h"
#include "konvert/konvert.h"
#include "platform/cp437.h"
#include "platform/date_time.h"
#include "platform/key_wait.h"

namespace {

// The arguments arrive as UTF-8 from the shell; the program works in CP437.
std::vector<std::string> cp437Arguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(rz::cp437(argv[i]));
    return arguments;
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
    rz::KonvertContext context{out, rz::localNow(), [] { rz::waitForAnyKey(STDIN_FILENO); }};
    const int exitCode = rz::runKonvert(cp437Arguments(argc, argv), context);
    rz::flushOutput(out);
    return exitCode;
}
