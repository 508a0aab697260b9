// links: rz_rirezord
// The service's road of a received line to a record rirezor can take: the line's bytes in the
// serial receive ring, the reader of firmware 2, the decision, the record appended to the spool
// and put on disk (fdatasync), the spool published as "RIREZORD.LOG" (a rename and a sync of
// the folder) and taken away again, as rirezor does. lineByLine publishes every line on its own
// (lines that arrive one at a time, the dearest case); stream has ten lines waiting in the ring,
// as a stream faster than the disk leaves them, written and published together. The figure is
// items_per_second = lines per second. It runs in a folder below TMPDIR (or /tmp), so that the
// flushes reach the disk the data folder would be on.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/pbx_line_decision.h"
#include "rirezord/service_waiter.h"
#include "rirezord/spool.h"
#include "tests/support/fake_serial_device.h"

namespace rz::bench {
namespace {

std::string chargeLine(int n) {
    const std::string units = std::to_string(1 + n % 97);
    return " G  21 | 03.02.97  14:05 | 030123" + std::to_string(1000 + n % 9000) + "      |" +
           std::string(5 - units.size(), ' ') + units + " |     1,45\n\r";
}

struct Bench {
    Bench() {
        const char* tmp = std::getenv("TMPDIR");
        folder = std::string(tmp ? tmp : "/tmp") + "/rirezord-bench-" + std::to_string(getpid());
        std::filesystem::create_directories(folder);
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
            for (const char c : chargeLine(next++))
                if (!pushByte(serial.device->ring, static_cast<uint8_t>(c))) std::abort();
        std::vector<ChargeEntry> records;
        while (dataAvailable(serial)) {
            const PbxLineRead read = readPbxLine(waiter, serial, 2);
            if (auto entry = decidePbxLine(read.line, false, subscribers).logEntry())
                records.push_back(*entry);
        }
        int error = 0;
        if (appendToSpool(spool, records) != 0 ||
            publishSpool(spool, error) != Publication::Published)
            std::abort();
        std::filesystem::remove(folder + "/" + PUBLISHED_LOG_NAME);
    }

    std::string folder;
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

}  // namespace
}  // namespace rz::bench

BENCHMARK_MAIN();
