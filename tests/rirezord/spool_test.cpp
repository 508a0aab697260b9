// The hand-over of received records: published whole and only while the log file name is
// free, nothing lost or doubled when the service is killed at any step (a child process is
// killed with SIGKILL at each step in turn), what a killed service left is put right, what
// others planted at the spool's name is refused, and records of a spool whose folder went away
// reach the folder that takes its place.

#include "rirezord/spool.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "charges/charge_file.h"
#include "platform/dos_file.h"
#include "tests/charges/file_size_limit.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

/// A record that carries its number in the units.
ChargeEntry numbered(int n) {
    ChargeEntry e;
    e.callType = CallType::Outgoing;
    e.subscriber = 21;
    e.units = static_cast<std::uint16_t>(n);
    return e;
}

std::string bytesOf(const std::vector<int>& numbers) {
    std::string bytes;
    for (const int n : numbers) {
        const ChargeRecordBytes r = encodeChargeEntry(numbered(n));
        bytes.append(reinterpret_cast<const char*>(r.data()), r.size());
    }
    return bytes;
}

class SpoolTest : public ::testing::Test {
  protected:
    /// What rirezor does: takes the published log file's records and deletes it.
    void take() {
        if (!folder.exists(PUBLISHED_LOG_NAME)) return;
        std::vector<ChargeEntry> entries;
        ASSERT_EQ(readChargeFile(folder.path(PUBLISHED_LOG_NAME), entries), 0);
        for (const ChargeEntry& e : entries) taken.push_back(e.units);
        ASSERT_EQ(unlink(folder.path(PUBLISHED_LOG_NAME).c_str()), 0);
    }

    TempFolder folder;
    std::vector<int> taken;
};

TEST_F(SpoolTest, ABatchIsPublishedOnlyWhileTheLogNameIsFree) {
    Spool spool;
    ASSERT_EQ(openSpool(spool, folder.root()), 0);
    int error = 0;
    EXPECT_EQ(publishSpool(spool, error), Publication::Nothing);
    const std::vector<ChargeEntry> first{numbered(1), numbered(2)};
    ASSERT_EQ(appendToSpool(spool, first), 0);
    EXPECT_EQ(folder.read(SPOOL_NAME), bytesOf({1, 2}));
    EXPECT_EQ(publishSpool(spool, error), Publication::Published);
    EXPECT_EQ(folder.read(PUBLISHED_LOG_NAME), bytesOf({1, 2}));
    EXPECT_FALSE(folder.exists(SPOOL_NAME));

    // rirezor has not taken it yet: the spool grows meanwhile.
    for (int n = 3; n <= 4; ++n) {
        const std::vector<ChargeEntry> one{numbered(n)};
        ASSERT_EQ(appendToSpool(spool, one), 0);
        EXPECT_EQ(publishSpool(spool, error), Publication::Waiting);
    }
    EXPECT_EQ(folder.read(PUBLISHED_LOG_NAME), bytesOf({1, 2}));
    take();
    EXPECT_EQ(publishSpool(spool, error), Publication::Published);
    take();
    EXPECT_EQ(taken, (std::vector<int>{1, 2, 3, 4}));
    closeSpool(spool);
}

TEST_F(SpoolTest, WhatAKilledServiceLeftIsPutRight) {
    // A record cut off in the middle of its write.
    folder.write(SPOOL_NAME, bytesOf({1, 2}) + std::string(10, 'x'));
    Spool spool;
    ASSERT_EQ(openSpool(spool, folder.root()), 0);
    EXPECT_EQ(spooledRecords(spool), 2);
    EXPECT_EQ(folder.read(SPOOL_NAME), bytesOf({1, 2}));
    closeSpool(spool);

    // Killed between the link and the unlink of a publication: the spool is the log file.
    ASSERT_EQ(rename(folder.path(SPOOL_NAME).c_str(), folder.path(PUBLISHED_LOG_NAME).c_str()), 0);
    ASSERT_EQ(link(folder.path(PUBLISHED_LOG_NAME).c_str(), folder.path(SPOOL_NAME).c_str()), 0);
    ASSERT_EQ(openSpool(spool, folder.root()), 0);
    EXPECT_EQ(spooledRecords(spool), 0);
    take();
    EXPECT_EQ(taken, (std::vector<int>{1, 2}));
    closeSpool(spool);
}

TEST_F(SpoolTest, AFullDiskKeepsTheWholeRecordsAndReportsTheError) {
    Spool spool;
    ASSERT_EQ(openSpool(spool, folder.root()), 0);
    const std::vector<ChargeEntry> first{numbered(1)};
    ASSERT_EQ(appendToSpool(spool, first), 0);
    {
        FileSizeLimit limit(CHARGE_RECORD_SIZE + 20);
        const std::vector<ChargeEntry> more{numbered(2), numbered(3)};
        EXPECT_EQ(appendToSpool(spool, more), IO_DISK_WRITE_ERROR);
    }
    EXPECT_EQ(folder.read(SPOOL_NAME), bytesOf({1}));
    const std::vector<ChargeEntry> again{numbered(2), numbered(3)};
    EXPECT_EQ(appendToSpool(spool, again), 0);
    EXPECT_EQ(folder.read(SPOOL_NAME), bytesOf({1, 2, 3}));
    closeSpool(spool);
}

// ---- What others may plant at the spool's name ----

struct Planted {
    const char* name;
    // Puts it at path; outside is a file of someone else's beside the folder.
    std::function<void(const std::string& path, const std::string& outside)> plant;
    int refusal;
};

TEST_F(SpoolTest, AnythingButTheServicesOwnPlainFileAtTheSpoolNameIsRefusedUnchanged) {
    // Not a whole number of records: a cut of the file would show.
    const std::string outsideBytes = bytesOf({7}) + "tail";
    int fifoReader = -1;  // with a reader the open succeeds even without O_NONBLOCK
    const Planted cases[] = {
        {"a link to another file",
         [](const std::string& path, const std::string& outside) {
             std::filesystem::create_symlink(outside, path);
         },
         IO_LINK_REFUSED},
        {"a dangling link",
         [](const std::string& path, const std::string& outside) {
             std::filesystem::create_symlink(outside + ".new", path);
         },
         IO_LINK_REFUSED},
        {"a second name of another file",
         [](const std::string& path, const std::string& outside) {
             std::filesystem::create_hard_link(outside, path);
         },
         IO_LINK_REFUSED},
        {"a pipe",
         [&](const std::string& path, const std::string&) {
             ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
             fifoReader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
         },
         IO_NOT_REGULAR_FILE},
    };
    for (const Planted& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data, other;
        other.write("records", outsideBytes);
        const std::string spoolPath = data.path(SPOOL_NAME);
        const std::string outside = other.path("records");
        // At the start, and in place of a spool that was published.
        c.plant(spoolPath, outside);
        Spool spool;
        EXPECT_EQ(openSpool(spool, data.root()), c.refusal);
        ASSERT_EQ(unlink(spoolPath.c_str()), 0);
        ASSERT_EQ(openSpool(spool, data.root()), IO_OK);
        const std::vector<ChargeEntry> first{numbered(1)}, second{numbered(2)};
        ASSERT_EQ(appendToSpool(spool, first), IO_OK);
        int error = 0;
        ASSERT_EQ(publishSpool(spool, error), Publication::Published);
        c.plant(spoolPath, outside);
        EXPECT_EQ(appendToSpool(spool, second), c.refusal);

        EXPECT_EQ(other.read("records"), outsideBytes);
        EXPECT_FALSE(std::filesystem::exists(outside + ".new"));
        // Once it is gone the records are written as always.
        ASSERT_EQ(unlink(spoolPath.c_str()), 0);
        EXPECT_EQ(appendToSpool(spool, second), IO_OK);
        EXPECT_EQ(data.read(SPOOL_NAME), bytesOf({2}));
        closeSpool(spool);
        if (fifoReader >= 0) close(fifoReader);
        fifoReader = -1;
    }
}

TEST_F(SpoolTest, ASpoolOfAnotherUserIsRefusedUnchanged) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give the spool to another user";
    const std::string bytes = bytesOf({1}) + "tail";
    folder.write(SPOOL_NAME, bytes);
    ASSERT_EQ(chown(folder.path(SPOOL_NAME).c_str(), 4242, 4242), 0);
    Spool spool;
    EXPECT_EQ(openSpool(spool, folder.root()), IO_FOREIGN_OWNER);
    EXPECT_EQ(folder.read(SPOOL_NAME), bytes);
    closeSpool(spool);
}

// ---- The folder removed or replaced ----

struct FolderGoes {
    const char* name;
    bool putBack;  // the same folder comes back (renamed away and back)
    std::function<void(const std::string& data, const std::string& old)> go;
};

TEST(SpoolFolderGone, TheRecordsOfTheSpoolGoOnceIntoTheFolderAtThePath) {
    const FolderGoes cases[] = {
        {"removed and made again", false,
         [](const std::string& data, const std::string&) {
             std::filesystem::remove_all(data);
             std::filesystem::create_directory(data);
         }},
        {"renamed away, a new one made", false,
         [](const std::string& data, const std::string& old) {
             std::filesystem::rename(data, old);
             std::filesystem::create_directory(data);
         }},
        {"renamed away and back", true,
         [](const std::string& data, const std::string& old) {
             std::filesystem::rename(data, old);
             std::filesystem::rename(old, data);
         }},
    };
    for (const FolderGoes& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder base;
        const std::string data = base.path("data"), old = base.path("old");
        std::filesystem::create_directory(data);
        Spool spool;
        ASSERT_EQ(openSpool(spool, data), IO_OK);
        const std::vector<ChargeEntry> first{numbered(1)}, waiting{numbered(2), numbered(3)},
            next{numbered(4)};
        ASSERT_EQ(appendToSpool(spool, first), IO_OK);
        int error = 0;
        ASSERT_EQ(publishSpool(spool, error), Publication::Published);
        ASSERT_EQ(appendToSpool(spool, waiting), IO_OK);  // the log file is not taken yet
        ASSERT_EQ(publishSpool(spool, error), Publication::Waiting);

        c.go(data, old);
        ASSERT_EQ(leaveSpoolFolder(spool), IO_OK);
        EXPECT_EQ(spool.folderFd, -1);
        EXPECT_EQ(carriedRecords(spool), 2);
        ASSERT_EQ(openSpool(spool, data), IO_OK);
        EXPECT_EQ(carriedRecords(spool), c.putBack ? 0 : 2);  // a put-back spool still has them
        // The spool left behind keeps them until they are on disk in the new one.
        const std::string left = std::string("old/") + SPOOL_NAME;
        const bool leftBehind = std::filesystem::exists(old);
        if (leftBehind) {
            EXPECT_EQ(base.read(left), bytesOf({2, 3}));
        }
        ASSERT_EQ(appendToSpool(spool, next), IO_OK);
        EXPECT_EQ(carriedRecords(spool), 0);
        if (leftBehind) {
            EXPECT_EQ(base.read(left), "");
        }
        EXPECT_EQ(publishSpool(spool, error),
                  c.putBack ? Publication::Waiting : Publication::Published);
        EXPECT_EQ(base.read(std::string("data/") + PUBLISHED_LOG_NAME),
                  bytesOf(c.putBack ? std::vector<int>{1} : std::vector<int>{2, 3, 4}));
        EXPECT_EQ(spooledRecords(spool), c.putBack ? 3 : 0);
        closeSpool(spool);
    }
}

// ---- Killed at every step ----

struct KillCase {
    const char* name;
    SpoolStep step;
    int occurrence;  // killed when the step is done for this time
};

// Named in gtest's output, instead of the struct's bytes.
void PrintTo(const KillCase& c, std::ostream* out) {
    *out << c.name;
}

class SpoolKillTest : public SpoolTest, public ::testing::WithParamInterface<KillCase> {};

/// The child: batches of one record each, 1..count, each published when the name is free; it
/// writes the number of every record on disk (acknowledged) to ackFd.
[[noreturn]] void runChild(const std::string& folder, const KillCase& kill, int first, int count,
                           int ackFd) {
    Spool spool;
    int done = 0;
    spool.stepDone = [&](SpoolStep step) {
        if (step == kill.step && ++done == kill.occurrence) raise(SIGKILL);
    };
    if (openSpool(spool, folder) != 0) _exit(2);
    int error = 0;
    publishSpool(spool, error);
    for (int n = first; n < first + count; ++n) {
        const std::vector<ChargeEntry> one{numbered(n)};
        if (appendToSpool(spool, one) != 0) _exit(3);
        const char ack = static_cast<char>(n);
        if (write(ackFd, &ack, 1) != 1) _exit(4);
        publishSpool(spool, error);
    }
    _exit(0);
}

/// Runs a child to its end or its kill; returns the acknowledged numbers.
std::vector<int> runKilled(const std::string& folder, const KillCase& kill, int first, int count) {
    int acks[2];
    EXPECT_EQ(pipe(acks), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(acks[0]);
        runChild(folder, kill, first, count, acks[1]);
    }
    close(acks[1]);
    std::vector<int> acknowledged;
    char n = 0;
    while (read(acks[0], &n, 1) == 1) acknowledged.push_back(n);
    close(acks[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return acknowledged;
}

TEST_P(SpoolKillTest, EveryAcknowledgedRecordIsTakenExactlyOnce) {
    const KillCase& kill = GetParam();
    // rirezor takes the first publication before the kill in half the cases, so that both a
    // free and a taken log file name are met.
    std::vector<int> acknowledged = runKilled(folder.root(), kill, 1, 4);
    if (kill.occurrence == 2) take();
    const KillCase none{"none", SpoolStep::Written, 0};
    const std::vector<int> more = runKilled(folder.root(), none, 10, 2);
    acknowledged.insert(acknowledged.end(), more.begin(), more.end());
    take();
    const std::vector<int> rest = runKilled(folder.root(), none, 20, 0);  // publishes the rest
    take();

    EXPECT_FALSE(folder.exists(SPOOL_NAME) && folder.read(SPOOL_NAME).size() > 0);
    for (size_t i = 1; i < taken.size(); ++i)
        EXPECT_LT(taken[i - 1], taken[i]) << "doubled or out of order";
    for (const int n : acknowledged)
        EXPECT_EQ(std::count(taken.begin(), taken.end(), n), 1) << n;
    // Only a record written but not yet on disk may be missing from the acknowledged ones.
    EXPECT_LE(taken.size(), acknowledged.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(
    AtEveryStep, SpoolKillTest,
    ::testing::Values(KillCase{"FirstWrite", SpoolStep::Written, 1},
                      KillCase{"FirstFlush", SpoolStep::Flushed, 1},
                      KillCase{"FirstPublication", SpoolStep::Published, 1},
                      KillCase{"SecondWrite", SpoolStep::Written, 2},
                      KillCase{"SecondFlush", SpoolStep::Flushed, 2},
                      KillCase{"SecondPublication", SpoolStep::Published, 2},
                      KillCase{"ThirdWriteWhileTheLogWaits", SpoolStep::Written, 3}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rz
