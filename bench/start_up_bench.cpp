// The start-up of the program with a full installation (1200 charge entries, 400 directory
// entries, "RIREZOR.DAT") up to the first complete main screen, on the headless backend:
//   - startUpToMainScreen: runProgram in this process, from the construction of the program to
//     the main loop's first wait for input;
//   - startUpAsProcess: a new process (this program started again as a child) that does the
//     same and ends; the time from spawning it to its exit, with the child's peak resident
//     memory (VmHWM) as a counter.
// The load of a full store shows its occupancy messages; the script closes each with a key, so
// that the run ends exactly at the main loop's first wait (ScriptRunDry).

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "bench/bench_data.h"
#include "platform/headless_backend.h"

extern char** environ;

namespace rz::bench {
namespace {

constexpr const char* CHILD_SWITCH = "--start-up-child";

/// Runs the program in the current folder up to its first wait in the main loop and returns
/// the image it presented last. Any other end of the run is a fault of the set-up.
ScreenImage startUp() {
    HeadlessBackend backend;
    for (int i = 0; i < FULL_STORE_MESSAGES; ++i) backend.type(" ");
    try {
        runProgram(backend, {});
    } catch (const ScriptRunDry&) {
        return backend.presented();
    } catch (const ProgramEnded& end) {
        std::fprintf(stderr, "start-up: the program ended with code %d\n", end.code);
    }
    std::abort();
}

/// The value in kB of a line "key: value kB" of /proc/self/status, 0 when there is none.
long statusKilobytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    return 0;
}

/// The child: starts the program in folder and writes its peak resident memory in kB.
int runChild(const char* folder) {
    if (chdir(folder) != 0) return 2;
    if (!showsFullMainScreen(startUp())) return 3;
    std::printf("%ld\n", statusKilobytes("VmHWM"));
    return 0;
}

/// Starts this program as a child in folder and waits for it; the child's VmHWM in kB.
long spawnChild(const std::string& folder) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string self = "/proc/self/exe";
    std::vector<char*> arguments = {self.data(), const_cast<char*>(CHILD_SWITCH),
                                    const_cast<char*>(folder.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), &actions, nullptr, arguments.data(), environ) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[64];
    ssize_t count = 0;
    while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0) output.append(buffer, count);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "start-up child failed (status %d)\n", status);
        std::abort();
    }
    return std::strtol(output.c_str(), nullptr, 10);
}

void startUpToMainScreen(benchmark::State& state) {
    ScratchFolder folder;
    writeInstallation();
    if (!showsFullMainScreen(startUp())) {
        state.SkipWithError("the start-up did not end on the main screen of a full store");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(startUp());
}

void startUpAsProcess(benchmark::State& state) {
    ScratchFolder folder;
    writeInstallation();
    long peakKilobytes = 0;
    for (auto _ : state) peakKilobytes = spawnChild(folder.root().string());
    state.counters["peak_RSS_kB"] = static_cast<double>(peakKilobytes);
}

BENCHMARK(startUpToMainScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(startUpAsProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace rz::bench

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == rz::bench::CHILD_SWITCH)
        return rz::bench::runChild(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
