#pragma once
// The program after its start-up on the headless backend with a full installation (1200
// entries, 400 directory entries, 50 rows), in a scratch folder.

#include <cstdio>
#include <cstdlib>

#include "app/program.h"
#include "bench/bench_data.h"
#include "platform/headless_backend.h"

namespace rz::bench {

/// The program after its start-up with a full installation, in a scratch folder.
struct StartedProgram {
    StartedProgram() {
        writeInstallation();
        for (int i = 0; i < FULL_STORE_MESSAGES; ++i) backend.type(" ");
        startProgram(program, {});
        if (backend.pendingEvents() != 0 || program.store.totalCount() != MAX_ENTRIES ||
            program.store.visibleCount() != MAX_ENTRIES || program.list.listRows != 35) {
            std::fprintf(stderr, "start-up did not load the full installation\n");
            std::abort();
        }
    }

    ScratchFolder folder;
    HeadlessBackend backend;
    Program program{backend};
};

}  // namespace rz::bench
