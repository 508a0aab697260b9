// links: rz_app shp
// The charge-data export to dBase as the extras menu's "D" runs it: the program started with a
// full store (1200 entries) and directory (400 entries), exportChargesDbf over every entry -
// the directory lookup of each number, the 13 fields, the window with its progress marks, the
// file replaced at the end (the closing key comes from the script). For comparison, shapelib's
// DBF functions write 1200 rows of the same 13 fields from values made beforehand.

#include <benchmark/benchmark.h>
#include <shapefil.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/started_program.h"
#include "reports/charge_export.h"
#include "reports/dbf_writer.h"

namespace rz {
namespace {

// Both benchmarks report records per second, this one with RECORDS and the program's with
// MAX_ENTRIES, so the rates compare only while the two are equal.
constexpr int RECORDS = 1200;

// Name, type, length and decimals of each column. The order matters: exportWithShapelib writes its
// values by position, 0 to 12, so a field moved or added here needs the write calls changed with
// it.
const std::vector<DbfField> FIELDS = {
    {"TYP", 'C', 1, 0},       {"TLN", 'N', 3, 0},       {"NAME", 'C', 5, 0},
    {"DATUM", 'D', 10, 0},    {"ZEIT", 'C', 5, 0},      {"RUFNUMMER", 'C', 18, 0},
    {"EINHEITEN", 'N', 6, 0}, {"DAUER", 'C', 8, 0},     {"RIREZOR", 'N', 8, 2},
    {"ZIEL", 'C', 25, 0},     {"PROJ.-NR.", 'N', 3, 0}, {"PROJEKT", 'C', 30, 0},
    {"PROJ.-GEB.", 'N', 8, 2}};

struct Row {
    std::string typ, name, datum, shortDate, zeit, rufnummer, dauer, ziel, projekt;
    double tln, einheiten, betrag, projNr, projGeb;
};

// Every value follows from the row index, so each run writes the same data. Row 13, for example,
// has type "M", subscriber 23, the date 14.02.1997, the time "13:13" and the amount 1.56.
std::vector<Row> makeRows() {
    std::vector<Row> rows;
    char text[32];
    for (int i = 0; i < RECORDS; ++i) {
        Row row;
        row.typ = "GKVMA"[i % 5];
        row.tln = 10 + i % 90;
        std::snprintf(text, sizeof text, "%5d", 10 + i % 90);
        row.name = text;
        const int day = 1 + i % 28, month = 1 + i % 12;
        std::snprintf(text, sizeof text, "%02d.%02d.1997", day, month);
        row.datum = text;
        std::snprintf(text, sizeof text, "1997%02d%02d", month, day);
        row.shortDate = text;
        std::snprintf(text, sizeof text, "%d:%02d", i % 24, i % 60);
        row.zeit = text;
        // The product stays below the modulus for all rows (1199 × 7919 = 9494881), so the numbers
        // are all different, each 11 characters long.
        std::snprintf(text, sizeof text, "0221%07d", i * 7919 % 10000000);
        row.rufnummer = text;
        row.dauer = "--:--:--";
        row.einheiten = i % 400;
        row.betrag = (i % 400) * 0.12;
        row.ziel = i % 3 ? "Meyer Werkzeugbau Koeln" : "-?-";
        row.projNr = i % 4 ? 0 : 3;
        row.projekt = i % 4 ? "(ohne Projektzuordnung)" : "Umbau Halle 3";
        row.projGeb = i % 4 ? 0.12 : 0.25;
        rows.push_back(row);
    }
    return rows;
}

std::string scratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rirezor-bench-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so pattern holds the real folder name
    // afterwards. Removing the folder is left to the caller.
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// The program is started once, outside the timed loop; each iteration exports the same store
// again.
void exportChargeData(benchmark::State& state) {
    bench::StartedProgram started;
    Program& p = started.program;
    const ChargeExportSources sources{p.store, p.subscribers, p.costs, p.config.record,
                                      p.directory};
    for (auto _ : state) {
        // The key has to be typed before the call, because nothing in this loop could type it
        // while the export runs.
        started.backend.type(" ");  // closes the window at the end
        if (!exportChargesDbf(p.ui, sources)) {
            state.SkipWithError("the export did not run to its end");
            break;
        }
    }
    // Looked up once after the loop, so the check adds nothing to the measured time.
    if (!std::filesystem::exists(chargeExportFileName(p.store, ".DBF")))
        state.SkipWithError("no export file");
    state.SetItemsProcessed(state.iterations() * MAX_ENTRIES);
}

// Rows and folder are made before the timing starts. Each iteration then creates the file afresh
// under the same name, so the file does not grow from one to the next.
void exportWithShapelib(benchmark::State& state) {
    const std::vector<Row> rows = makeRows();
    const std::string folder = scratchFolder();
    const std::string name = folder + "/EXPORT.dbf";
    for (auto _ : state) {
        DBFHandle dbf = DBFCreate(name.c_str());
        if (!dbf) std::abort();
        for (const DbfField& field : FIELDS) {
            // A dBase date is stored as eight characters, YYYYMMDD, which is the form shortDate
            // has; the length 10 in FIELDS is therefore not passed on.
            const int length = field.type == 'D' ? 8 : field.length;
            DBFAddNativeFieldType(dbf, field.name.c_str(), field.type, length, field.decimals);
        }
        // Shapelib appends a record when the index equals the current record count and refuses a
        // higher one, so the index must rise by one per row from 0.
        int record = 0;
        for (const Row& row : rows) {
            DBFWriteStringAttribute(dbf, record, 0, row.typ.c_str());
            DBFWriteIntegerAttribute(dbf, record, 1, static_cast<int>(row.tln));
            DBFWriteStringAttribute(dbf, record, 2, row.name.c_str());
            DBFWriteStringAttribute(dbf, record, 3, row.shortDate.c_str());
            DBFWriteStringAttribute(dbf, record, 4, row.zeit.c_str());
            DBFWriteStringAttribute(dbf, record, 5, row.rufnummer.c_str());
            DBFWriteIntegerAttribute(dbf, record, 6, static_cast<int>(row.einheiten));
            DBFWriteStringAttribute(dbf, record, 7, row.dauer.c_str());
            DBFWriteDoubleAttribute(dbf, record, 8, row.betrag);
            DBFWriteStringAttribute(dbf, record, 9, row.ziel.c_str());
            DBFWriteIntegerAttribute(dbf, record, 10, static_cast<int>(row.projNr));
            DBFWriteStringAttribute(dbf, record, 11, row.projekt.c_str());
            DBFWriteDoubleAttribute(dbf, record, 12, row.projGeb);
            ++record;
        }
        // Closing belongs inside the timed loop: it writes out the last record still held in
        // memory and the final header.
        DBFClose(dbf);
    }
    state.SetItemsProcessed(state.iterations() * RECORDS);
    std::filesystem::remove_all(folder);
}

// Real time also counts waiting for the disk, which processor time would leave out of the rates.
BENCHMARK(exportChargeData)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(exportWithShapelib)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rz

BENCHMARK_MAIN();
