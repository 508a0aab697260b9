// pbxsim_memory: the PBX's memory extension alone on a new pseudo-terminal, for trying the
// memory-extension menu by hand. Start it, set RIREZOR_COM1 to the path it prints, and end it
// with Ctrl-C.
//
//     pbxsim_memory [--charges N] [--callers N] [--rotation R] [--model E|Q|B|A]

#include "tools/pbxsim_memory.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial_device.h"

namespace {

// Moves i on to the value, so the loop in main does not take the number for an option; with no
// argument left it ends the program with status 2.
int numberArgument(int argc, char** argv, int& i) {
    if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a number\n", argv[i]);
        std::exit(2);
    }
    // Text that is no number counts as 0, so "--charges x" gives an empty charge memory.
    return std::atoi(argv[++i]);
}

}  // namespace

int main(int argc, char** argv) {
    rz::MemoryPeer peer;
    int charges = 10, callers = 75, rotation = 30;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--charges") == 0) {
            charges = numberArgument(argc, argv, i);
        } else if (std::strcmp(argv[i], "--callers") == 0) {
            callers = numberArgument(argc, argv, i);
        } else if (std::strcmp(argv[i], "--rotation") == 0) {
            rotation = numberArgument(argc, argv, i);
        } else if (std::strcmp(argv[i], "--model") == 0 && i + 1 < argc) {
            // Only the first letter counts. A --model with nothing after it falls through to the
            // usage message.
            peer.model = argv[++i][0];
        } else {
            std::fprintf(stderr,
                         "usage: %s [--charges N] [--callers N] [--rotation R] [--model E|Q|B|A]\n",
                         argv[0]);
            return 2;
        }
    }
    peer.generateCharges(charges);
    // The test keeps % from dividing by zero when there are no callers. With the defaults 75 and
    // 30 the oldest caller stands at position 45; with 10 callers, 30 becomes 0.
    peer.generateCallers(callers, callers > 0 ? rotation % callers : 0);

    std::string slavePath;
    rz::SerialError error = rz::SerialError::None;
    const std::unique_ptr<rz::SerialDevice> line = rz::openPseudoTerminal(slavePath, error);
    if (!line) {
        std::fprintf(stderr, "no pseudo-terminal could be opened\n");
        return 1;
    }
    std::printf("Memory extension on %s (%d charge records, %d callers)\n", slavePath.c_str(),
                charges, callers);
    // The loop below never returns, so a path left in the buffer of a piped stdout would not come
    // out.
    std::fflush(stdout);
    for (;;) {
        std::vector<std::uint8_t> received;
        while (!rz::ringEmpty(line->ring)) received.push_back(rz::popByte(line->ring));
        if (received.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        // A frame may arrive over several passes: peer keeps the incomplete part and replies once
        // its last byte is in.
        for (const std::uint8_t byte : peer.receive(received)) line->writeByte(byte);
    }
}
