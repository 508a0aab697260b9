// One program at a time on a serial device: a second opener is refused and told who holds the
// device, a lock file of a process that is gone is taken over, and everything is given back
// when the device is closed. The device is the slave of a pseudo-terminal, the lock folder a
// temporary one.

#include "platform/serial_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/serial_device.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

std::string pidText(int pid) {
    char text[16];
    std::snprintf(text, sizeof text, "%10d\n", pid);
    return text;
}

/// A process number that ran and is gone.
int deadPid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

class SerialLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SerialError error = SerialError::OpenFailed;
        pbx = openPseudoTerminal(setting.path, error);
        ASSERT_NE(pbx, nullptr);
        setting.lockFolder = locks.root();
        lockFile = lockFileName(setting.path);
    }

    std::unique_ptr<SerialDevice> open(SerialError& error, int& holder) {
        return openSerialDevice(setting, error, holder);
    }

    TempFolder locks;
    SerialDeviceSetting setting;
    std::unique_ptr<SerialDevice> pbx;
    std::string lockFile;
};

TEST_F(SerialLockTest, ASecondOpenerIsRefusedAndToldTheHolder) {
    EXPECT_EQ(lockFile, "LCK..pts_" + setting.path.substr(std::string("/dev/pts/").size()));
    SerialError error = SerialError::OpenFailed;
    int holder = -1;
    auto first = open(error, holder);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(locks.read(lockFile), pidText(getpid()));

    // The flock binds every opener, also a second one of the same program.
    auto second = open(error, holder);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(error, SerialError::Busy);
    EXPECT_EQ(holder, getpid());
    EXPECT_EQ(locks.read(lockFile), pidText(getpid()));  // the holder's lock stays

    first.reset();
    EXPECT_FALSE(locks.exists(lockFile));
    auto again = open(error, holder);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(error, SerialError::None);
}

TEST_F(SerialLockTest, ALockFileOfAProcessThatIsGoneIsTakenOver) {
    for (const std::string& stale : {pidText(deadPid()), std::string("garbage\n"), pidText(getpid())}) {
        locks.write(lockFile, stale);
        SerialError error = SerialError::OpenFailed;
        int holder = -1;
        auto line = open(error, holder);
        ASSERT_NE(line, nullptr) << stale;
        EXPECT_EQ(locks.read(lockFile), pidText(getpid()));
    }
}

TEST_F(SerialLockTest, ALockFileOfARunningProgramRefusesTheDevice) {
    // A terminal program that takes only the lock file, as many do, with the device open (in a
    // process exec'd at once: a fork alone of a program with threads may hang in the child).
    const pid_t child = fork();
    if (child == 0) {
        execlp("python3", "python3", "-c",
               "import os, sys, time\n"
               "device = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)\n"
               "open(sys.argv[2] + '.new', 'w').write('%10d\\n' % os.getpid())\n"
               "os.rename(sys.argv[2] + '.new', sys.argv[2])\n"
               "time.sleep(60)",
               setting.path.c_str(), locks.path(lockFile).c_str(), nullptr);
        _exit(127);
    }
    for (int i = 0; i < 500 && !locks.exists(lockFile); ++i) usleep(10'000);
    SerialError error = SerialError::OpenFailed;
    int holder = 0;
    EXPECT_EQ(open(error, holder), nullptr);
    EXPECT_EQ(error, SerialError::Busy);
    EXPECT_EQ(holder, child);
    EXPECT_EQ(locks.read(lockFile), pidText(child));  // not ours to remove
    // A running process without the device open does not hold it: process numbers come again.
    locks.write(lockFile, pidText(getppid()));
    EXPECT_NE(open(error, holder), nullptr);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

TEST_F(SerialLockTest, AnotherProcessHoldingTheDeviceIsNamedByItsPid) {
    // Another program's flock, in a process exec'd at once (a fork alone of a program with
    // threads may hang in the child).
    const pid_t child = fork();
    if (child == 0) {
        execlp("python3", "python3", "-c",
               "import fcntl, os, sys, time\n"
               "fcntl.flock(os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY), fcntl.LOCK_EX)\n"
               "time.sleep(60)",
               setting.path.c_str(), nullptr);
        _exit(127);
    }
    // Without the lock file the flock alone names the holder.
    SerialError error = SerialError::OpenFailed;
    int holder = 0;
    for (int i = 0; i < 500; ++i) {  // until flock(1) has taken it (5 s at most)
        if (!open(error, holder) && holder == child) break;
        usleep(10'000);
    }
    EXPECT_EQ(error, SerialError::Busy);
    EXPECT_EQ(holder, child);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // Killed: its flock went with it.
    EXPECT_NE(open(error, holder), nullptr);
}

TEST(SerialLock, ATcpLineHasNoDeviceToLock) {
    TempFolder locks;
    SerialDeviceSetting setting{true, "", "127.0.0.1", 1, locks.root()};
    SerialError error = SerialError::OpenFailed;
    int holder = -1;
    auto first = openSerialDevice(setting, error, holder);
    auto second = openSerialDevice(setting, error, holder);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(holder, 0);
}

}  // namespace
}  // namespace rz
