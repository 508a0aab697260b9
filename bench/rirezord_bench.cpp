// links: rz_rirezord
// The service's road of a received line to a record rirezor can take. lineByLine and stream
// take the steps one after the other without the service around them: the line's bytes in the
// serial receive ring, the reader of firmware 2, the decision, the record appended to the spool
// and put on disk (fdatasync), the spool published as "RIREZORD.LOG" (a rename and a sync of
// the folder) and taken away again, as rirezor does. lineByLine publishes every line on its own
// (lines that arrive one at a time, the dearest case); stream has ten lines waiting in the ring,
// as a stream faster than the disk leaves them, written and published together. The figure is
// items_per_second = lines per second.
//
// service runs the service itself on a pseudo-terminal: one line written by the PBX's side
// until its record is published, each line after the one before was taken; the time of a line
// is this latency, and median_ms is the median over all lines of the run.
//
// The lines are charge lines column for column as the PBX prints them. It runs in a folder below
// TMPDIR (or /tmp), so that the flushes reach the disk the data folder would be on.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/pbx_line_decision.h"
#include "rirezord/service.h"
#include "rirezord/spool.h"
#include "tests/support/fake_serial_device.h"

namespace rz::bench {
namespace {

/// Charge line n as the PBX prints it (number in columns 28-42, bars at 44 and 52, units in
/// 46-50, amount in 55-61), with the line end of firmware 2.
std::string pbxLine(int n) {
    const std::string units = std::to_string(1 + n % 97);
    return " G  21 | 03.02.97  14:05 | 030123" + std::to_string(1000 + n % 9000) + "      | " +
           std::string(5 - units.size(), ' ') + units + " |     1,45\n\r";
}

std::string scratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder =
        std::string(tmp ? tmp : "/tmp") + "/rirezord-bench-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    return folder;
}

struct Bench {
    Bench() {
        serial.device = std::make_unique<RingOnlyDevice>();
        if (openSpool(spool, folder) != 0) std::abort();
    }
    ~Bench() {
        closeSpool(spool);
        std::filesystem::remove_all(folder);
    }
    /// Takes the lines waiting in the ring to a published record each, then takes the log.
    void pass(int lines) {
        for (int i = 0; i < lines; ++i)
            for (const char c : pbxLine(next++))
                if (!pushByte(serial.device->ring, static_cast<uint8_t>(c))) std::abort();
        std::vector<ChargeEntry> records;
        while (dataAvailable(serial)) {
            const PbxLineRead read = readPbxLine(waiter, serial, 2);
            const PbxLineDecision decision = decidePbxLine(read.line, false, subscribers);
            if (decision.damaged()) std::abort();  // that would time the path of damaged lines
            if (auto entry = decision.logEntry()) records.push_back(*entry);
        }
        int error = 0;
        if (appendToSpool(spool, records) != 0 ||
            publishSpool(spool, error) != Publication::Published)
            std::abort();
        std::filesystem::remove(folder + "/" + PUBLISHED_LOG_NAME);
    }

    std::string folder = scratchFolder();
    SerialPort serial;
    ServiceWaiter waiter;
    SubscriberTable subscribers;
    Spool spool;
    int next = 0;
};

void lineByLine(benchmark::State& state) {
    Bench b;
    for (auto _ : state) b.pass(1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(lineByLine)->Unit(benchmark::kMillisecond)->UseRealTime();

void stream(benchmark::State& state) {
    Bench b;
    for (auto _ : state) b.pass(10);
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(stream)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The service in a thread of its own on a pseudo-terminal; counts its publications.
class RunningService {
  public:
    RunningService() {
        SerialError error = SerialError::OpenFailed;
        pbx_ = openPseudoTerminal(options_.portName, error);
        if (!pbx_) std::abort();
        options_.port.path = options_.portName;
        options_.folder = folder_;
        options_.firmware = 2;
        options_.baud = 9600;
        hooks_.stop = &stop_;
        hooks_.ready = [this] { count(ready_); };
        hooks_.spoolStep = [this](SpoolStep step) {
            if (step == SpoolStep::Published) count(published_);
        };
        logFd_ = open("/dev/null", O_WRONLY | O_CLOEXEC);
        thread_ = std::thread([this] {
            ServiceLog log(logFd_);
            if (runService(options_, log, hooks_) != EXIT_STOPPED) std::abort();
        });
        awaitCount(ready_, 1);
    }
    ~RunningService() {
        stop_.store(true);
        thread_.join();
        close(logFd_);
        std::filesystem::remove_all(folder_);
    }
    /// Writes the line on the PBX's side and returns once its record is published; rirezor
    /// then takes the log file. The time from the first byte written to the publication.
    std::chrono::duration<double> handOver(const std::string& line) {
        const int before = current(published_);
        const auto start = std::chrono::steady_clock::now();
        for (const char c : line)
            if (!pbx_->writeByte(static_cast<uint8_t>(c))) std::abort();
        awaitCount(published_, before + 1);
        const auto end = std::chrono::steady_clock::now();
        std::filesystem::remove(folder_ + "/" + PUBLISHED_LOG_NAME);
        return end - start;
    }

  private:
    void count(int& counter) {
        {
            std::lock_guard lock(mutex_);
            ++counter;
        }
        changed_.notify_all();
    }
    int current(const int& counter) {
        std::lock_guard lock(mutex_);
        return counter;
    }
    void awaitCount(const int& counter, int wanted) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, std::chrono::seconds(10),
                               [&] { return counter >= wanted; }))
            std::abort();  // the service took no line: nothing worth a figure
    }

    std::string folder_ = scratchFolder();
    std::unique_ptr<SerialDevice> pbx_;
    ServiceOptions options_;
    ServiceHooks hooks_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    int ready_ = 0;
    int published_ = 0;
    int logFd_ = -1;
    std::thread thread_;
};

void service(benchmark::State& state) {
    RunningService running;
    std::vector<double> latencies;
    int n = 0;
    for (auto _ : state) {
        const std::chrono::duration<double> took = running.handOver(pbxLine(n++));
        state.SetIterationTime(took.count());
        latencies.push_back(took.count());
    }
    std::nth_element(latencies.begin(), latencies.begin() + latencies.size() / 2, latencies.end());
    state.counters["median_ms"] = latencies[latencies.size() / 2] * 1000;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(service)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace rz::bench

BENCHMARK_MAIN();
