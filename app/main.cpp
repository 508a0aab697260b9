// rirezor: the call-charge evaluation on the terminal it is started from.

#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program.h"
#include "platform/cp437.h"
#include "platform/terminal_backend.h"

int main(int argc, char** argv) {
    // Answered before the terminal is taken: also into a pipe, and the text stays on screen.
    const std::vector<std::string> raw(argv + 1, argv + argc);
    switch (rz::linuxRequest(raw)) {
        case rz::LinuxRequest::Help:
            std::fputs(rz::commandLineHelpText().c_str(), stdout);
            return 0;
        case rz::LinuxRequest::Version:
            std::printf("rirezor %s\n", RIREZOR_VERSION);
            return 0;
        case rz::LinuxRequest::None:
            break;
    }
    std::string errorText;
    const auto backend = rz::TerminalBackend::open(errorText);
    if (!backend) {
        std::fprintf(stderr, "rirezor: %s\n", errorText.c_str());
        return 1;
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(rz::cp437(argv[i]));
    rz::runProgram(*backend, arguments);
}
