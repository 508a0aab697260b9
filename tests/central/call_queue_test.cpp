// The queue file: what it holds survives a restart, running numbers are never issued twice,
// what a kill cut off is dropped, the pending batch is matched against the spool, and a file
// planted at its name is refused.

#include "central/call_queue.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/dos_file.h"
#include "platform/folder_watch.h"
#include "platform/safe_open.h"
#include "tests/central/central_fixture.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

struct CallQueueTest : ::testing::Test {
    void SetUp() override { ASSERT_EQ(openFolder(folder.root(), folderFd), IO_OK); }
    void TearDown() override {
        closeCallQueue(queue);
        close(folderFd);
    }
    /// base: where the numbers of a file made by this open start.
    void reopen() {
        const bool made = !folder.exists(CALL_QUEUE_NAME);
        ASSERT_EQ(openCallQueue(queue, folderFd), IO_OK);
        if (made) base = queue.lastSeq;
    }
    void add(std::vector<int> units, SpoolPlace place = {1, 2, 0}) {
        std::vector<ChargeEntry> entries;
        for (int n : units) entries.push_back(tableEntry(n));
        ASSERT_EQ(queueCalls(queue, entries, place), IO_OK);
    }
    std::vector<std::int64_t> seqs() const {
        std::vector<std::int64_t> out;
        for (const QueuedCall& call : queue.calls) out.push_back(call.seq - base);
        return out;
    }
    std::int64_t fileSize() const {
        return static_cast<std::int64_t>(std::filesystem::file_size(folder.path(CALL_QUEUE_NAME)));
    }

    TempFolder folder;
    int folderFd = -1;
    CallQueue queue;
    std::int64_t base = 0;
};

TEST_F(CallQueueTest, KeepsItsRecordsOverARestartAndNeverIssuesANumberTwice) {
    reopen();
    add({1, 2});
    ASSERT_EQ(acknowledgeCalls(queue), IO_OK);
    add({3});
    reopen();
    EXPECT_EQ(seqs(), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(decodeChargeEntry(queue.calls[2].record), tableEntry(3));
    EXPECT_EQ(queue.pendingFromSeq, base + 3);  // the batch not acknowledged
    EXPECT_EQ(pendingRecords(queue).size(), 1u);

    // Inserted up to 2: the file keeps all until every one is in, then only its header.
    ASSERT_EQ(dropInsertedCalls(queue, base + 2), IO_OK);
    EXPECT_EQ(seqs(), std::vector<std::int64_t>{3});
    EXPECT_EQ(fileSize(), 64 + 3 * 54);
    add({4});
    ASSERT_EQ(dropInsertedCalls(queue, base + 4), IO_OK);
    EXPECT_EQ(fileSize(), 64);
    reopen();
    EXPECT_TRUE(queue.calls.empty());
    add({5});
    EXPECT_EQ(seqs(), std::vector<std::int64_t>{5});
}

// A file made anew (the old one deleted, or another folder's) does not issue the numbers of the
// old one again: the table would skip its records as sent before.
TEST_F(CallQueueTest, AFileMadeAnewStartsItsNumbersElsewhere) {
    reopen();
    const std::int64_t first = base;
    EXPECT_GT(first, 0);
    EXPECT_EQ(first % (std::int64_t{1} << 32), 0);
    add({1, 2});
    closeCallQueue(queue);
    std::filesystem::remove(folder.path(CALL_QUEUE_NAME));
    reopen();
    EXPECT_NE(base, first);
    EXPECT_EQ(base % (std::int64_t{1} << 32), 0);
    add({3});
    EXPECT_EQ(queue.calls.front().seq, base + 1);
}

TEST_F(CallQueueTest, EntriesAKillLeftWithoutTheirHeaderOrCutShortAreDropped) {
    reopen();
    add({1});
    closeCallQueue(queue);
    // A batch written but killed before its header: entries beyond the last number, and a cut.
    std::string bytes = folder.read(CALL_QUEUE_NAME);
    const std::string entry = bytes.substr(64, 54);
    std::string later = entry;
    later[0] = 2;
    folder.write(CALL_QUEUE_NAME, bytes + later + later.substr(0, 20));
    reopen();
    EXPECT_EQ(seqs(), std::vector<std::int64_t>{1});
    EXPECT_EQ(fileSize(), 64 + 54);
    add({2});
    EXPECT_EQ(seqs(), (std::vector<std::int64_t>{1, 2}));
}

TEST_F(CallQueueTest, ThePendingBatchIsLookedForInTheSpoolItWentTo) {
    reopen();
    add({1, 2, 3}, {7, 9, 46});
    std::string batch;
    for (const ChargeRecordBytes& r : pendingRecords(queue))
        batch.append(reinterpret_cast<const char*>(r.data()), r.size());
    struct Case {
        SpoolPlace spool;
        std::string tail;
        std::size_t missing;
    } cases[] = {
        {{7, 9, 0}, batch, 0},                 // all in: killed after the flush
        {{7, 9, 0}, batch.substr(0, 46), 2},   // the write got one in
        {{7, 9, 0}, "", 3},                    // killed before the spool was written
        {{7, 8, 0}, "", 0},                    // the spool has been published since
        {{7, 9, 0}, batch.substr(46, 46), 3},  // another record stands there
    };
    for (const Case& c : cases)
        EXPECT_EQ(recordsMissingFromSpool(queue, c.spool, c.tail), c.missing);
}

TEST_F(CallQueueTest, AFilePlantedAtItsNameIsRefused) {
    folder.write("other", "");
    ASSERT_EQ(symlink(folder.path("other").c_str(), folder.path(CALL_QUEUE_NAME).c_str()), 0);
    EXPECT_EQ(openCallQueue(queue, folderFd), IO_LINK_REFUSED);
    std::filesystem::remove(folder.path(CALL_QUEUE_NAME));
    ASSERT_EQ(link(folder.path("other").c_str(), folder.path(CALL_QUEUE_NAME).c_str()), 0);
    EXPECT_EQ(openCallQueue(queue, folderFd), IO_LINK_REFUSED);
    std::filesystem::remove(folder.path(CALL_QUEUE_NAME));
    folder.write(CALL_QUEUE_NAME,
                 "not a queue at all, longer than a header of sixty-four bytes.....");
    EXPECT_EQ(openCallQueue(queue, folderFd), IO_DISK_READ_ERROR);
}

}  // namespace
}  // namespace rz
