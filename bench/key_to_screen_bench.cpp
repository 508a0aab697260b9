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
#include <cstdio>
#include <string>

#include "bench/bench_data.h"
#include "bench/program_on_terminal.h"

namespace rz::bench {
namespace {

constexpr const char* PAGE_UP = "\033[5~";
constexpr const char* PAGE_DOWN = "\033[6~";
constexpr int TEXT_LINES = 2000;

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
