// The work of the main screen with a full store (1200 entries) and a full directory (400
// entries) on 50 rows, the program started on the headless backend:
//   - mainLoopPass: one pass of the main loop as runMainLoop makes it (redraw, one key from
//     the script, the command carried out), the key alternating Home and End so that every
//     pass draws a full page of 35 list lines;
//   - drawMainScreen: the redraw alone;
//   - rebuildView: the display filters over all entries, with the sum, without filters and with
//     the date, time and subscriber filters on;
//   - buildDirectoryIndex: the directory entry of every stored number, with and without the
//     progress dots of a slow processor.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "app/list_view.h"
#include "app/main_loop.h"
#include "app/program.h"
#include "app/receive_path.h"
#include "bench/bench_data.h"
#include "bench/started_program.h"
#include "charges/filter_bounds.h"
#include "charges/view.h"
#include "directory/directory_index.h"
#include "platform/headless_backend.h"
#include "ui/key_codes.h"
#include "ui/mouse_layer.h"
#include "ui/window.h"

namespace rz::bench {
namespace {

void mainLoopPass(benchmark::State& state) {
    StartedProgram started;
    Program& p = started.program;
    bool toFirstPage = true;
    for (auto _ : state) {
        started.backend.extendedKey(toFirstPage ? SCAN_HOME : SCAN_END);
        toFirstPage = !toFirstPage;
        runMainLoopPass(p);
    }
    // After an odd number of passes the last one drew the last page.
    if (!toFirstPage && !showsFullMainScreen(started.backend.presented()))
        state.SkipWithError("the passes did not show the main screen");
}

void drawMainScreenOnly(benchmark::State& state) {
    StartedProgram started;
    for (auto _ : state) {
        drawMainScreen(started.program);
        benchmark::DoNotOptimize(started.program.ui.screen.image);
    }
}

/// Argument 1: the date, time and subscriber filters on (March to September, 8:00 to 17:59,
/// subscriber 21), as the filter menu leaves them; 0: no filter.
void rebuildViewOfFullStore(benchmark::State& state) {
    StartedProgram started;
    Program& p = started.program;
    if (state.range(0) != 0) {
        FilterSettings& f = p.filters;
        f.fromDateActive = f.toDateActive = f.fromTimeActive = f.toTimeActive = true;
        f.fromDay = 1, f.fromMonth = 3, f.fromYear = 97;
        f.toDay = 30, f.toMonth = 9, f.toYear = 97;
        f.fromHour = 8, f.fromMinute = 0, f.toHour = 17, f.toMinute = 59;
        f.subscriberFilter = 21;
        computeFilterBounds(f);
    }
    for (auto _ : state) {
        rebuildView(p.reporter, p.store, p.filters, p.groups, p.costs);
        benchmark::DoNotOptimize(p.store.filteredSum);
    }
    state.counters["visible"] = p.store.visibleCount();
    state.SetItemsProcessed(state.iterations() * MAX_ENTRIES);
}

void buildDirectoryIndexOfFullStore(benchmark::State& state) {
    StartedProgram started;
    Program& p = started.program;
    const bool cpuFast = state.range(0) != 0;
    int found = 0;
    for (auto _ : state) {
        // The slow processor's dots go to the current window; each run starts it afresh.
        if (!cpuFast) clearWindow(p.ui.screen);
        buildDirectoryIndex(p.reporter, p.directory, p.store, cpuFast);
        benchmark::DoNotOptimize(p.store.entries.data());
    }
    for (const StoredEntry& entry : p.store.entries) found += entry.directoryIndex != 0;
    state.counters["found"] = found;
    state.SetItemsProcessed(state.iterations() * MAX_ENTRIES);
}

BENCHMARK(mainLoopPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawMainScreenOnly)->Name("drawMainScreen")->Unit(benchmark::kMicrosecond);
BENCHMARK(rebuildViewOfFullStore)
    ->Name("rebuildView")
    ->ArgName("filtered")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(buildDirectoryIndexOfFullStore)
    ->Name("buildDirectoryIndex")
    ->ArgName("cpuFast")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rz::bench

BENCHMARK_MAIN();
