// rirezord: receives the PBX's call reports around the clock and hands them to rirezor.

#include <pthread.h>
#include <systemd/sd-daemon.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "rirezord/history_command.h"
#include "rirezord/service.h"

int main(int argc, char** argv) {
    using namespace rz;
    const ParsedCommandLine parsed =
        parseServiceCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.help) {
        std::fputs(serviceHelpText().c_str(), stdout);
        return EXIT_STOPPED;
    }
    if (parsed.version) {
        std::printf("rirezord %s\n", RIREZOR_VERSION);
        return EXIT_STOPPED;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "rirezord: %s\n%s", parsed.error.c_str(), serviceHelpText().c_str());
        return EXIT_USAGE;
    }
    if (parsed.options.loadHistory) {
        ServiceLog log(2);
        return loadHistoryCommand(parsed.options, log);
    }

    // SIGTERM and SIGINT are taken by one thread that only waits for them (blocked everywhere
    // else, also in the reader thread started later), so the stop is a plain flag.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::atomic<bool> stop{false};
    std::thread signalWaiter([&stop, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        stop.store(true);
    });
    signalWaiter.detach();

    uint64_t watchdogUs = 0;
    const bool watchdog = sd_watchdog_enabled(0, &watchdogUs) > 0 && watchdogUs > 0;
    auto lastPing = std::chrono::steady_clock::now();
    ServiceHooks hooks;
    hooks.stop = &stop;
    hooks.ready = [] { sd_notify(0, "READY=1"); };
    hooks.alive = [&] {
        if (!watchdog) return;
        const auto now = std::chrono::steady_clock::now();
        if (now - lastPing < std::chrono::microseconds(watchdogUs / 2)) return;
        lastPing = now;
        sd_notify(0, "WATCHDOG=1");
    };
    ServiceLog log(2);
    const int code = runService(parsed.options, log, hooks);
    sd_notify(0, "STOPPING=1");
    return code;
}
