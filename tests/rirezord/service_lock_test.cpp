// The service takes over a stale lock file of its port and says so in its log.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "platform/serial_lock.h"
#include "rirezord/service.h"
#include "tests/rirezord/service_fixture.h"

namespace rz {
namespace {

using ServiceLockTest = ServiceFixture;

TEST_F(ServiceLockTest, AStaleLockFileIsTakenOverWithAWarning) {
    TempFolder locks;
    options.port.lockFolder = locks.root();
    const std::string lockFile = lockFileName(options.port.path);
    locks.write(lockFile, "         1\n");  // PID 1 runs, but the device's flock is free
    int log[2];
    ASSERT_EQ(pipe(log), 0);
    ServiceLog serviceLog(log[1]);
    std::atomic<bool> stop{false};
    ServiceHooks hooks;
    hooks.stop = &stop;
    hooks.ready = [&stop] { stop.store(true); };  // stops once the line is open
    EXPECT_EQ(runService(options, serviceLog, hooks), EXIT_STOPPED);
    close(log[1]);
    const std::string text = readAll(log[0]);
    close(log[0]);
    const std::vector<std::string> lines = logLines(text);
    const std::string warning = "<4>Port " + options.portName + ": Sperrdatei " +
                                locks.path(lockFile) + " (Prozess 1) ersetzt";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), warning), 1) << text;
    EXPECT_FALSE(locks.exists(lockFile));  // the service's own, removed when it stopped
}

}  // namespace
}  // namespace rz
