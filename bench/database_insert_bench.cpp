// links: rz_central rz_pg_cluster
// The stream of records into the shared table: batches of ten records as the service queues
// them (appended to RIREZORD.DBQ and put on disk with fdatasync), carried by the inserting
// thread into "calls" of a real PostgreSQL server (a throw-away cluster that syncs its commits,
// on a Unix socket), until the queue is empty. items_per_second = records per second, against
// the 16 records per second a 9600-baud PBX line brings.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "central/call_inserter.h"
#include "platform/dos_file.h"
#include "platform/folder_watch.h"
#include "tests/central/pg_cluster.h"
#include "tests/support/temp_folder.h"

namespace rz::bench {
namespace {

constexpr int BATCH = 10;
constexpr int RECORDS = 2000;

ChargeEntry record(int n) {
    ChargeEntry e;
    e.subscriber = static_cast<std::uint8_t>(10 + n % 90);
    e.day = static_cast<std::uint8_t>(1 + n % 28);
    e.month = 3;
    e.year = 126;
    e.hour = static_cast<std::uint8_t>(n % 24);
    e.minute = static_cast<std::uint8_t>(n % 60);
    e.number = "030123" + std::to_string(1000 + n % 9000);
    e.units = static_cast<std::uint16_t>(1 + n % 97);
    e.amountHundredths = static_cast<std::uint32_t>(12 * e.units);
    return e;
}

void stream(benchmark::State& state) {
    PgCluster cluster(true);
    if (!cluster.skipReason().empty()) {
        state.SkipWithError(cluster.skipReason().c_str());
        return;
    }
    const std::string conninfo = cluster.createDatabase();
    TempFolder folder;
    int folderFd = -1;
    openFolder(folder.root(), folderFd);
    CallQueue queue;
    openCallQueue(queue, folderFd);
    SubscriberTable subscribers;
    CostSettings costs;
    ConfigRecord configRecord;
    SpeedDialDirectory directory;
    const ReportSources sources{subscribers, costs, configRecord, directory};
    CallRowMaker rows(sources);
    CallInserter inserter({conninfo, "bench", "DM", [](bool, const std::string&) {}},
                          std::move(queue), {});
    int n = 0;
    for (auto _ : state) {
        for (int done = 0; done < RECORDS; done += BATCH) {
            std::vector<ChargeEntry> entries;
            std::vector<CallRow> calls;
            for (int i = 0; i < BATCH; ++i) {
                entries.push_back(record(++n));
                calls.push_back(rows.make(encodeChargeEntry(entries.back())));
            }
            inserter.add(entries, std::move(calls), {});
        }
        inserter.drain();
        if (inserter.waiting() != 0) state.SkipWithError("the database did not take them");
    }
    state.SetItemsProcessed(state.iterations() * RECORDS);
    close(folderFd);
}
BENCHMARK(stream)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace rz::bench

BENCHMARK_MAIN();
