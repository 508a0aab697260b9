// links: rz_directory util
// The start of the program up to its first complete screen on a pseudo-terminal of 80 x 50,
// with sound on and off: the start-up tones come after the first screen and must not hold it
// back.
//   - firstScreen/sound:1, firstScreen/sound:0: from forking the program in a folder with a
//     charge file of 100 entries until the menu row of its main screen (up to "Konfig..", whose
//     first letters are coloured apart) has come through the terminal; the program is then
//     ended.
// The goal: with sound on no later than with sound off.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/bench_data.h"
#include "bench/program_on_terminal.h"

namespace rz::bench {
namespace {

constexpr int ENTRIES = 100;  // no occupancy message before the first screen

std::string configWithSound(bool soundOn) {
    ConfigRecord record = defaultConfigRecord();
    record.soundOn = soundOn ? 1 : 0;
    ConfigRecordBytes bytes = encodeConfigRecord(record);
    bytes[CONFIG_RECORD_SIZE - 1] = configChecksum(bytes);
    return std::string(bytes.begin(), bytes.end());
}

void firstScreen(benchmark::State& state) {
    ScratchFolder folder;
    writeInstallation(ENTRIES);
    writeFile("RIREZOR.DAT", configWithSound(state.range(0) != 0));
    for (auto _ : state) {
        // Ending the program is not part of its start: the time stops at the screen.
        const auto start = std::chrono::steady_clock::now();
        ProgramOnTerminal program({RZ_BINARY_DIR "/rirezor"});
        if (!program.readUntilText("onfig..")) {
            state.SkipWithError("the main screen did not come");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

BENCHMARK(firstScreen)
    ->Name("firstScreen")
    ->ArgName("sound")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
}  // namespace rz::bench

BENCHMARK_MAIN();
