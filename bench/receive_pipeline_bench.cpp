// The receive road of one charge line, as the main loop takes it in receive mode COM1..COM4:
// the line's bytes in the serial receive ring, receivePbxLines (processPbxLine with the
// reader of firmware 2, the parser, appendToReceiveLog and the receive protocol when it is
// on), then the new-data poll that is due at once: takeNewData imports "RIREZOR.LOG" into the
// charge file, loads the store anew, builds the directory index and rebuilds the view. The charge
// file starts with 1000 entries (a store well filled, below its warning limit) and is set back
// every 100 lines. Every line differs in subscriber, time and number; a third of the numbers are in
// the directory. The figure is items_per_second = lines per second, one line per poll
// (receivePipeline) or a backlog of ten lines taken in by one poll (receiveBacklog).
//
// receiveThroughPseudoTerminal takes the road from one step further out: COM1 is the slave of
// a pseudo-terminal opened through the program's serial driver, so the line's bytes go from the
// master side through the kernel and the reader thread into the ring before the program sees
// them; each iteration writes one line, waits until the ring holds all of it and takes it in.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "acquisition/serial_port.h"
#include "acquisition/take_new_data.h"
#include "app/program.h"
#include "app/receive_path.h"
#include "bench/bench_data.h"
#include "charges/charge_file.h"
#include "platform/headless_backend.h"
#include "platform/serial_device.h"
#include "tests/support/fake_serial_device.h"
#include "ui/ui.h"
#include "ui/ui_clock.h"

namespace rz::bench {
namespace {

constexpr int START_ENTRIES = 1000;
constexpr int LINES_PER_ROUND = 100;

/// Charge line n as the PBX of firmware 2 prints it (G, K and V lines in turn), with its end.
std::string chargeLine(int n) {
    const char kinds[] = {'G', 'G', 'K', 'V'};
    const char kind = kinds[n % 4];
    const ChargeEntry e = benchEntry(n);
    char line[96];
    if (kind == 'G') {
        std::snprintf(line, sizeof line, " G %3d | %02d.%02d.97  %02d:%02d | %-16s|%6d |%6d,%02d",
                      e.subscriber, e.day, e.month, e.hour, e.minute, e.number.c_str(), n % 40,
                      n % 40 * 12 / 100, n % 40 * 12 % 100);
    } else {
        std::snprintf(line, sizeof line, " %c %3d | %02d.%02d.97  %02d:%02d | %-16s|", kind,
                      e.subscriber, e.day, e.month, e.hour, e.minute, e.number.c_str());
    }
    return std::string(line) + "\n\r";
}

/// The headless backend; with realPauses its pauses (window animations, the pause after an
/// intake of several calls) and tones last as long as on the terminal.
struct PausingBackend : HeadlessBackend {
    bool realPauses = false;
    void sleepMs(int ms) override {
        if (realPauses && ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        HeadlessBackend::sleepMs(ms);
    }
    void beep(int frequencyHz, int durationMs) override {
        if (realPauses) sleepMs(std::min(durationMs, 1000));
        HeadlessBackend::beep(frequencyHz, durationMs);
    }
};

/// The program after its start-up, receiving on COM1 through a line whose ring the benchmark
/// fills.
struct ReceivingProgram {
    explicit ReceivingProgram(std::uint8_t receiveProtocol) {
        writeInstallation(START_ENTRIES);
        startProgram(program, {});
        program.config.record.receiveProtocol = receiveProtocol;
        // What startReceivePort leaves for COM1 with the device opened.
        program.config.receivePortInEffect = RECEIVE_COM1;
        program.serial.ports[0].present = true;
        program.serial.device = std::make_unique<RingOnlyDevice>();
    }

    /// The line into the ring and through the program's receive path: its entry in
    /// "RIREZOR.LOG".
    void parse(const std::string& line) {
        for (const char c : line)
            if (!pushByte(program.serial.device->ring, static_cast<uint8_t>(c))) std::abort();
        receivePbxLines(program);
    }

    /// The main loop's poll that follows: true when it took new data into the store.
    bool poll() {
        Ui& ui = program.ui;
        return newDataPollDue(program.intake, secondsOfYear(ui), receiveMode(program)) &&
               takeWaitingData(program);
    }

    /// One line through the whole road; false when it did not arrive as the last entry.
    bool receive(const std::string& line) {
        parse(line);
        return poll();
    }

    void resetChargeFile() {
        writeFile(CHARGE_FILE, chargeFileBytes(0, START_ENTRIES));
        eraseFile(TEXT_PROTOCOL_NAME);
        eraseFile(DBASE_PROTOCOL_NAME);
    }

    /// Before the next `lines` lines of a round: when they would pass the round's end, the
    /// charge file starts afresh (outside the measured time) and the line counter n with it.
    void beginLines(benchmark::State& state, int& n, int lines) {
        if (n + lines <= LINES_PER_ROUND) return;
        state.PauseTiming();
        resetChargeFile();
        n = 0;
        state.ResumeTiming();
    }

    ScratchFolder folder;
    PausingBackend backend;
    Program program{backend};
};

/// The program receiving on COM1, the slave side of a pseudo-terminal pair; pbx is the master
/// side, on which the benchmark plays the PBX.
struct PseudoTerminalProgram : ReceivingProgram {
    PseudoTerminalProgram() : ReceivingProgram(PROTOCOL_OFF) {
        SerialError error = SerialError::OpenFailed;
        pbx = openPseudoTerminal(slavePath, error);
        if (!pbx) std::abort();
        program.serial.ports[0].setting.path = slavePath;
        installPort(program.serial, 1, 4);
        configurePort(program.serial, 1, 9600, 8, 1, 'N');
        if (program.serial.serialErrorFlag || !program.serial.device) std::abort();
    }
    ~PseudoTerminalProgram() { removePort(program.serial, 1, 4); }

    /// Writes line on the PBX side; false when the reader thread had not put all of it into
    /// the ring within a second.
    bool send(const std::string& line) {
        for (const char c : line)
            if (!pbx->writeByte(static_cast<uint8_t>(c))) return false;
        const SerialRing& ring = program.serial.device->ring;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (static_cast<size_t>(unreadBytes(ring)) < line.size())
            if (std::chrono::steady_clock::now() > deadline) return false;
        return true;
    }

    std::string slavePath;
    std::unique_ptr<SerialDevice> pbx;
};

void receiveThroughPseudoTerminal(benchmark::State& state) {
    PseudoTerminalProgram r;
    r.backend.realPauses = state.range(0) != 0;
    int n = 0;
    for (auto _ : state) {
        r.beginLines(state, n, 1);
        const std::string line = chargeLine(START_ENTRIES + n);
        if (!r.send(line)) {
            state.SkipWithError("the line did not come through the pseudo-terminal");
            break;
        }
        receivePbxLines(r.program);
        if (!r.poll() ||
            r.program.store.entries.back().record.number != benchEntry(START_ENTRIES + n).number) {
            state.SkipWithError("a received line did not reach the store");
            break;
        }
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}

void receivePipeline(benchmark::State& state) {
    ReceivingProgram r(static_cast<std::uint8_t>(state.range(0)));
    if (!r.receive(chargeLine(START_ENTRIES)) ||
        r.program.store.totalCount() != START_ENTRIES + 1 ||
        r.program.store.entries.back().record.number != benchEntry(START_ENTRIES).number) {
        state.SkipWithError("a received line did not reach the store");
        return;
    }
    r.resetChargeFile();
    int n = 0;
    for (auto _ : state) {
        r.beginLines(state, n, 1);
        if (!r.receive(chargeLine(START_ENTRIES + n++))) {
            state.SkipWithError("a received line did not reach the store");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

/// A backlog, as the PBX sends it when RTS goes on again: ten lines in the ring at once, all
/// parsed before the one poll that takes them in.
void receiveBacklog(benchmark::State& state) {
    constexpr int LINES = 10;
    ReceivingProgram r(PROTOCOL_OFF);
    r.backend.realPauses = state.range(0) != 0;
    int n = 0;
    for (auto _ : state) {
        r.beginLines(state, n, LINES);
        std::string lines;
        for (int i = 0; i < LINES; ++i) lines += chargeLine(START_ENTRIES + n++);
        if (!r.receive(lines) || r.program.store.totalCount() != START_ENTRIES + n) {
            state.SkipWithError("the lines did not reach the store");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * LINES);
}

/// The first half alone: ring, parser and "RIREZOR.LOG" (each record flushed to disk).
void lineToReceiveLog(benchmark::State& state) {
    ReceivingProgram r(PROTOCOL_OFF);
    int n = 0;
    for (auto _ : state) {
        if (n == LINES_PER_ROUND) {
            state.PauseTiming();
            eraseFile(RECEIVE_LOG_NAME);
            n = 0;
            state.ResumeTiming();
        }
        r.parse(chargeLine(START_ENTRIES + n++));
    }
    state.SetItemsProcessed(state.iterations());
}

/// The second half alone: the poll that takes one received line into the charge file and
/// reloads the store of 1000 entries.
void pollWithOneLine(benchmark::State& state) {
    ReceivingProgram r(PROTOCOL_OFF);
    for (auto _ : state) {
        state.PauseTiming();
        r.resetChargeFile();
        r.parse(chargeLine(START_ENTRIES));
        state.ResumeTiming();
        if (!r.poll()) {
            state.SkipWithError("the poll took no data");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(receivePipeline)
    ->ArgName("protocol")
    ->Arg(PROTOCOL_OFF)
    ->Arg(PROTOCOL_DBASE)
    ->Arg(PROTOCOL_TEXT)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
// Argument pauses 1: the deliberate pauses as long as on the terminal.
BENCHMARK(receiveBacklog)
    ->ArgName("pauses")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(receiveThroughPseudoTerminal)
    ->ArgName("pauses")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(lineToReceiveLog)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(pollWithOneLine)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rz::bench

BENCHMARK_MAIN();
