// rirezor: the call-charge evaluation on the terminal it is started from.

#include <cstdio>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/cp437.h"
#include "platform/terminal_backend.h"

int main(int argc, char** argv) {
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
