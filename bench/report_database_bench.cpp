// links: rz_central rz_pg_cluster
// rirezor-report --database over 100 000 and 1 000 000 rows of the shared table "calls" (one
// site, the calls of the other benchmarks' busy office over ten years, to 15 000 distinct
// numbers) on a throw-away PostgreSQL cluster, the CSV and the HTML report, each run as the program itself
// in a child process, beside psql copying every column of the same rows to /dev/null (the
// floor: the server reading the rows and sending them). The goal: at most three times psql,
// and a peak memory (counter max_rss_MB, the child's maximum resident set) that does not grow
// with the rows.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "bench/child_run.h"
#include "central/calls_table.h"
#include "central/pg_connection.h"
#include "tests/central/pg_cluster.h"

namespace rz {
namespace {

const std::string REPORT_PROGRAM = std::string(RZ_BINARY_DIR) + "/rirezor-report";

// Row n as COPY's text takes it: the record and the columns a service would store for it.
void appendRow(std::string& out, int n) {
    static const char DIGITS[] = "0123456789abcdef";
    const ChargeEntry e = bench::officeEntry(n);
    const ChargeRecordBytes record = encodeChargeEntry(e);
    out += "Buero\t\\\\x";
    for (const std::uint8_t b : record) out += {DIGITS[b >> 4], DIGITS[b & 15]};
    const bool counts = e.callType == CallType::Outgoing || e.callType == CallType::Memory;
    char amount[32];
    std::snprintf(amount, sizeof amount, "%u.%02u", e.amountHundredths / 100,
                  e.amountHundredths % 100);
    out += '\t';
    out += static_cast<char>(e.callType);
    out += '\t' + std::to_string(e.subscriber) + '\t' + (e.subscriber == 21 ? "Chef" : "") +
           '\t' + e.number + "\t\t" + std::to_string(e.units) + '\t' + amount + '\t' + amount +
           '\t' + (counts ? "t\t" + std::string(amount) : "f\t0.00") + "\t0\t\tDM\n";
}

// Fills the table of the database of conninfo with rows rows.
void fillTable(const std::string& conninfo, int rows) {
    std::string error, label;
    const PgConnection database = connectDatabase(conninfo, error, label);
    if (!database || !prepareCallsTable(database.get(), "Buero", "DM", error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    PGconn* connection = database.get();
    PGresult* copy = PQexec(connection,
                            "COPY calls (site, record, call_type, subscriber, "
                            "subscriber_name, number, directory_name, units, pbx_amount, "
                            "amount, counts, counted, project, project_name, currency) "
                            "FROM STDIN");
    if (PQresultStatus(copy) != PGRES_COPY_IN) std::abort();
    PQclear(copy);
    std::string block;
    for (int n = 0; n < rows; ++n) {
        appendRow(block, n);
        if (block.size() >= (1 << 20) || n + 1 == rows) {
            if (PQputCopyData(connection, block.data(), static_cast<int>(block.size())) != 1)
                std::abort();
            block.clear();
        }
    }
    if (PQputCopyEnd(connection, nullptr) != 1) std::abort();
    PGresult* done = PQgetResult(connection);
    if (PQresultStatus(done) != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "%s\n", PQerrorMessage(connection));
        std::abort();
    }
    PQclear(done);
    if (!execCommand(connection, "VACUUM ANALYZE calls", error)) std::abort();
}

// The cluster with a database of 100 000 rows and one of 1 000 000, made at the first use
// and kept for every benchmark.
struct FilledCluster {
    PgCluster cluster;
    std::map<int, std::string> conninfo;  // by the number of rows

    FilledCluster() {
        if (!cluster.skipReason().empty()) {
            std::fprintf(stderr, "%s\n", cluster.skipReason().c_str());
            std::abort();
        }
        for (const int rows : {100000, 1000000}) {
            conninfo[rows] = cluster.createDatabase();
            fillTable(conninfo[rows], rows);
        }
    }
};

// The conninfo of the database of the benchmark's rows.
const std::string& database(const benchmark::State& state) {
    static const FilledCluster cluster;
    return cluster.conninfo.at(static_cast<int>(state.range(0)));
}

void run(benchmark::State& state, const std::vector<std::string>& command) {
    bench::ScratchFolder folder;
    double peak = 0;
    for (auto _ : state) peak = bench::runChild(command);
    state.counters["max_rss_MB"] = peak;
    state.counters["rows"] = static_cast<double>(state.range(0));
}

void BM_PsqlCopy(benchmark::State& state) {
    run(state, {"/usr/bin/psql", "-X", "-q", database(state), "-c",
                "\\copy (SELECT * FROM calls) TO '/dev/null'"});
}

void BM_CsvFromDatabase(benchmark::State& state) {
    run(state,
        {REPORT_PROGRAM, "--database", database(state), "--site", "Buero", "GESPRAECHE.CSV"});
}

void BM_HtmlFromDatabase(benchmark::State& state) {
    run(state, {REPORT_PROGRAM, "--database", database(state), "--site", "Buero", "BERICHT.HTML"});
}

BENCHMARK(BM_PsqlCopy)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CsvFromDatabase)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HtmlFromDatabase)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
}  // namespace rz

BENCHMARK_MAIN();
