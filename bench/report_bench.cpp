// links: rz_directory z
// rirezor-report on charge files kept for years: the HTML report, the CSV and the workbook of
// 100 000 and 1 000 000 records (4.6 and 46 MB), each run as the program itself in a child
// process, beside cksum reading the same file, dd writing as many bytes as the CSV holds (the
// floor of the CSV) and zlib compressing the workbook's sheet XML at its default level (the
// floor of the workbook, whose archive is that XML deflated). The goal: at most three times
// the time of cksum, and a peak memory (counter max_rss_MB, the child's maximum resident set)
// that does not grow with the number of records beyond the report's figures (months,
// subscribers and distinct numbers).
//
// The calls are those of the other benchmarks' busy office, to 15 000 distinct numbers.

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "bench/child_run.h"

namespace rz {
namespace {

const std::string REPORT_PROGRAM = std::string(RZ_BINARY_DIR) + "/rirezor-report";

// The installation of the other benchmarks with a charge file of records entries, written in
// pieces so that the benchmark itself stays small.
void writeChargeFile(int records) {
    bench::writeInstallation(0);
    std::ofstream out(bench::CHARGE_FILE, std::ios::binary | std::ios::trunc);
    std::string block;
    for (int n = 0; n < records; ++n) {
        const ChargeRecordBytes bytes = encodeChargeEntry(bench::officeEntry(n));
        block.append(bytes.begin(), bytes.end());
        if (block.size() >= (1 << 20) || n + 1 == records) {
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
            block.clear();
        }
    }
    if (!out) std::abort();
}

void run(benchmark::State& state, const std::vector<std::string>& command) {
    bench::ScratchFolder folder;
    writeChargeFile(static_cast<int>(state.range(0)));
    double peak = 0;
    for (auto _ : state) peak = bench::runChild(command);
    state.counters["max_rss_MB"] = peak;
    state.counters["records"] = static_cast<double>(state.range(0));
}

void BM_Cksum(benchmark::State& state) {
    run(state, {"/usr/bin/cksum", bench::CHARGE_FILE});
}

void BM_HtmlReport(benchmark::State& state) {
    run(state, {REPORT_PROGRAM, bench::CHARGE_FILE, "BERICHT.HTML"});
}

void BM_CsvReport(benchmark::State& state) {
    run(state, {REPORT_PROGRAM, bench::CHARGE_FILE, "GESPRAECHE.CSV"});
}

// The charge file of the benchmark's size and the report made from it once: a floor is
// measured on what the report writes.
void writeReportOnce(const benchmark::State& state, const std::string& output) {
    writeChargeFile(static_cast<int>(state.range(0)));
    bench::runChild({REPORT_PROGRAM, bench::CHARGE_FILE, output});
}

// The floor of the CSV: dd writing as many bytes as the CSV has to a file and putting it on
// disk, as the report does with its output.
void BM_WriteCsvBytes(benchmark::State& state) {
    bench::ScratchFolder folder;
    writeReportOnce(state, "GESPRAECHE.CSV");
    const std::string bytes = std::to_string(std::filesystem::file_size("GESPRAECHE.CSV"));
    double peak = 0;
    for (auto _ : state)
        peak = bench::runChild({"/usr/bin/dd", "if=/dev/zero", "of=NULLEN.CSV", "bs=1M", "count=" + bytes,
                         "iflag=count_bytes", "conv=fsync", "status=none"});
    state.counters["max_rss_MB"] = peak;
    state.counters["records"] = static_cast<double>(state.range(0));
}

void BM_XlsxReport(benchmark::State& state) {
    run(state, {REPORT_PROGRAM, bench::CHARGE_FILE, "BERICHT.XLSX"});
}

// The floor of the workbook: the XML of its sheets, taken out of the program's workbook and
// held in memory, deflated by zlib at its default level as a zip entry holds it, the output
// going into a buffer of 1 MiB that is thrown away.
void BM_DeflateSheetXml(benchmark::State& state) {
    bench::ScratchFolder folder;
    writeReportOnce(state, "BERICHT.XLSX");
    const std::string sheets = "SHEETS.XML";
    const std::string unzip = "/usr/bin/unzip -p BERICHT.XLSX 'xl/worksheets/*.xml' > " + sheets;
    if (std::system(unzip.c_str()) != 0) std::abort();
    std::ifstream in(sheets, std::ios::binary);
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<unsigned char> out(1 << 20);
    for (auto _ : state) {
        z_stream z{};
        if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                         Z_DEFAULT_STRATEGY) != Z_OK)
            std::abort();
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(xml.data()));
        z.avail_in = static_cast<uInt>(xml.size());
        int status = Z_OK;
        while (status != Z_STREAM_END) {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            status = deflate(&z, Z_FINISH);
            if (status == Z_STREAM_ERROR) std::abort();
        }
        benchmark::DoNotOptimize(z.total_out);
        deflateEnd(&z);
    }
    state.counters["xml_MB"] = static_cast<double>(xml.size()) / 1e6;
    state.counters["records"] = static_cast<double>(state.range(0));
}

BENCHMARK(BM_Cksum)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HtmlReport)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CsvReport)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteCsvBytes)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_XlsxReport)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeflateSheetXml)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace rz

BENCHMARK_MAIN();
