// links: rz_konvert
// The converter on a full memory-extension file (65,535 records, the most its count can say),
// as a new process from its start to its exit with its output going to a file, beside `cp` of
// the same file as the measure of what the disk and a process start cost:
//   - konvertProcess: `konvert MAI` in the folder, 1.5 MB in, 3 MB of log file out;
//   - copyProcess: `cp MAI.GEB KOPIE.GEB`;
//   - copyToDiskProcess: the same copy put on disk before the process ends, as the converter
//     does with its log file (`dd ... conv=fsync`).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "tests/konvert/mem_tool_fixture.h"

extern char** environ;

namespace rz::bench {
namespace {

constexpr unsigned RECORDS = 65535;

void writeToolFile() {
    std::vector<MemToolRecord> records;
    for (unsigned i = 0; i < RECORDS; ++i) {
        ToolCall call;
        call.amountHundredths = i * 7 % 100000;
        call.seconds = static_cast<uint16_t>(i % 7200);
        call.subscriberBcd = static_cast<uint8_t>(0x10 + i % 9);
        call.day = static_cast<uint8_t>(1 + i % 28);
        records.push_back(toolRecord(call));
    }
    writeFile("MAI.GEB", toolFile(records));
}

/// Runs program with its arguments in the current folder, its output into the file output;
/// ends the benchmark run when it fails.
void runProcess(std::vector<std::string> arguments, const char* output) {
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output,
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::abort();
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
}

void konvertProcess(benchmark::State& state) {
    ScratchFolder folder;
    writeToolFile();
    for (auto _ : state) runProcess({RZ_KONVERT, "MAI"}, "konvert.out");
    state.counters["records"] = RECORDS;
}

void copyProcess(benchmark::State& state) {
    ScratchFolder folder;
    writeToolFile();
    for (auto _ : state) runProcess({"cp", "MAI.GEB", "KOPIE.GEB"}, "cp.out");
}

// The copy with the durability the converter gives its log file: on disk before it ends.
void copyToDiskProcess(benchmark::State& state) {
    ScratchFolder folder;
    writeToolFile();
    for (auto _ : state)
        runProcess({"dd", "if=MAI.GEB", "of=KOPIE.GEB", "bs=1M", "conv=fsync", "status=none"},
                   "dd.out");
}

BENCHMARK(konvertProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(copyProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(copyToDiskProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace rz::bench

BENCHMARK_MAIN();
