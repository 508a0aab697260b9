// One program at a time on a serial device: a second opener is refused and told who holds the
// device, a lock file of a process that is gone is taken over, and everything is given back
// when the device is closed. Names planted in the lock folder (links, a pipe, a lock naming a
// process that cannot be looked at) neither redirect a write nor hold the device. The device
// is the slave of a pseudo-terminal, the lock folder a temporary one.

#include "platform/serial_lock.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/cp437.h"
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
        return openSerialDevice(setting, error, holder, warning);
    }
    /// The warning of a lock file replaced: what was found at its name.
    std::string replaced(const std::string& found) const {
        return cp437("Sperrdatei " + locks.path(lockFile) + " (" + found + ") ersetzt");
    }

    TempFolder locks;
    SerialDeviceSetting setting;
    std::unique_ptr<SerialDevice> pbx;
    std::string lockFile;
    std::string warning;
};

/// The names in folder, sorted.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    while (const dirent* entry = dir != nullptr ? readdir(dir) : nullptr)
        if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    if (dir != nullptr) closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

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

TEST_F(SerialLockTest, AStaleLockFileIsReplacedWithAWarningThatSaysWhatWasFound) {
    // Nothing outside the lock folder is read or written through a name planted in it.
    TempFolder outside;
    outside.write("passwd", "root:x:0:0\n");
    const std::string target = outside.path("passwd");
    const int dead = deadPid();
    struct Case {
        std::function<void()> plant;
        std::string found;
    };
    const Case cases[] = {
        {[&] { locks.write(lockFile, pidText(dead)); }, "Prozess " + std::to_string(dead)},
        {[&] { locks.write(lockFile, "garbage\n"); }, "ohne Prozessnummer"},
        // Left from an earlier process of our number.
        {[&] { locks.write(lockFile, pidText(getpid())); }, "Prozess " + std::to_string(getpid())},
        // PID 1 runs, but whether it has the device open cannot be shown (its descriptors are
        // another user's); the flock was free, so it does not hold it.
        {[&] { locks.write(lockFile, pidText(1)); }, "Prozess 1"},
        {[&] { ASSERT_EQ(symlink(target.c_str(), locks.path(lockFile).c_str()), 0); },
         "Verknüpfung"},
        // A reader of a pipe would wait for a writer that never comes.
        {[&] { ASSERT_EQ(mkfifo(locks.path(lockFile).c_str(), 0644), 0); }, "keine Datei"},
    };
    for (const Case& c : cases) {
        c.plant();
        SCOPED_TRACE(c.found);
        SerialError error = SerialError::OpenFailed;
        int holder = -1;
        alarm(10);  // a wait on the pipe ends the test instead of hanging it
        auto line = open(error, holder);
        alarm(0);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(warning, replaced(c.found));
        struct stat st {};
        ASSERT_EQ(lstat(locks.path(lockFile).c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(locks.read(lockFile), pidText(getpid()));
        line.reset();
        EXPECT_EQ(namesIn(locks.root()), std::vector<std::string>{});
    }
    EXPECT_EQ(outside.read("passwd"), "root:x:0:0\n");

    // Without a lock file there is nothing to warn of.
    SerialError error = SerialError::OpenFailed;
    int holder = -1;
    auto line = open(error, holder);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(warning, "");
}

TEST_F(SerialLockTest, ALinkAtTheOldTemporaryNameIsNotWrittenThrough) {
    // LTMP.<pid>, the name lock temporaries often have, is foreseeable: a link planted there
    // does not take the lock's write elsewhere.
    TempFolder outside;
    outside.write("shadow", "root:*:0\n");
    const std::string planted = "LTMP." + std::to_string(getpid());
    ASSERT_EQ(symlink(outside.path("shadow").c_str(), locks.path(planted).c_str()), 0);
    SerialError error = SerialError::OpenFailed;
    int holder = -1;
    auto line = open(error, holder);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(warning, "");
    EXPECT_EQ(locks.read(lockFile), pidText(getpid()));
    EXPECT_EQ(outside.read("shadow"), "root:*:0\n");
    // Neither the planted link nor a temporary of ours is removed or left behind.
    EXPECT_EQ(namesIn(locks.root()), (std::vector<std::string>{lockFile, planted}));
    line.reset();
    EXPECT_EQ(namesIn(locks.root()), std::vector<std::string>{planted});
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
    for (int i = 0; i < 500; ++i) {  // until the child has taken it (5 s at most)
        if (!open(error, holder) && holder == child) break;
        usleep(10'000);
    }
    EXPECT_EQ(error, SerialError::Busy);
    EXPECT_EQ(holder, child);
    // The flock names the holder whatever a lock file says, and one naming a process that
    // cannot be looked at is not taken over while the flock is held.
    locks.write(lockFile, pidText(1));
    EXPECT_EQ(open(error, holder), nullptr);
    EXPECT_EQ(error, SerialError::Busy);
    EXPECT_EQ(holder, child);
    EXPECT_EQ(warning, "");
    EXPECT_EQ(locks.read(lockFile), pidText(1));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // Killed: its flock went with it.
    EXPECT_NE(open(error, holder), nullptr);
    EXPECT_EQ(warning, replaced("Prozess 1"));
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
