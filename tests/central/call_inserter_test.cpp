// The thread that carries the queue into the table: records go in while the database is up,
// wait in the queue file while it is down or refuses the login, and go in, in order, when it
// is back; the loss and the return are logged once each.

#include "central/call_inserter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "platform/dos_file.h"
#include "platform/folder_watch.h"
#include "tests/central/central_fixture.h"
#include "tests/central/site_rows.h"
#include "tests/support/eventually.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

struct CallInserterTest : CentralTest {
    void TearDown() override {
        inserter.reset();
        if (folderFd >= 0) close(folderFd);
    }
    void start(const std::string& connection) {
        ASSERT_EQ(openFolder(folder.root(), folderFd), IO_OK);
        CallQueue queue;
        ASSERT_EQ(openCallQueue(queue, folderFd), IO_OK);
        inserter = std::make_unique<CallInserter>(
            CallInserterSettings{connection, "berlin", "DM",
                                 [this](bool error, const std::string& text) {
                                     std::lock_guard lock(logMutex);
                                     log.push_back((error ? "E " : "I ") + text);
                                 }},
            std::move(queue), std::deque<CallRow>{});
    }
    void add(std::vector<int> units) {
        std::vector<ChargeEntry> entries;
        std::vector<CallRow> calls;
        for (int n : units) {
            entries.push_back(tableEntry(n));
            calls.push_back(row(entries.back()));
        }
        ASSERT_EQ(inserter->add(entries, std::move(calls), {}), IO_OK);
    }
    bool rowsAre(const std::vector<int>& units) {
        return eventually(
            [&] {
                try {
                    return siteUnits(cluster(), database, "berlin") == units;
                } catch (const std::exception&) {
                    return false;  // the table is not there yet
                }
            },
            std::chrono::seconds(20), std::chrono::milliseconds(20));
    }
    std::vector<std::string> logged() {
        std::lock_guard lock(logMutex);
        return log;
    }

    TempFolder folder;
    int folderFd = -1;
    std::unique_ptr<CallInserter> inserter;
    std::mutex logMutex;
    std::vector<std::string> log;
};

TEST_F(CallInserterTest, RecordsWaitWhileTheServerIsDownAndGoInWhenItIsBack) {
    start(conninfo);
    add({1, 2, 3});
    ASSERT_TRUE(rowsAre({1, 2, 3}));
    cluster().stop();
    add({4, 5});
    ASSERT_TRUE(eventually([&] { return logged().size() == 2; }, std::chrono::seconds(10)));
    EXPECT_EQ(inserter->waiting(), 2);
    // 1..3 are in: the file was cut back to its header, and holds the two.
    EXPECT_EQ(std::filesystem::file_size(folder.path(CALL_QUEUE_NAME)), 64u + 2 * 54);
    add({6});
    cluster().start();
    ASSERT_TRUE(rowsAre({1, 2, 3, 4, 5, 6}));
    ASSERT_TRUE(eventually([&] { return inserter->waiting() == 0; }));
    EXPECT_EQ(std::filesystem::file_size(folder.path(CALL_QUEUE_NAME)), 64u);
    const std::string label =
        "Datenbank " + database + " auf " + cluster().socketFolder() + ":5432";
    const std::vector<std::string> lines = logged();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "I " + label + ", Standort berlin");
    EXPECT_TRUE(lines[1].starts_with("E " + label + ": ")) << lines[1];
    EXPECT_TRUE(lines[1].ends_with(" - die Einträge warten in RIREZORD.DBQ")) << lines[1];
    EXPECT_EQ(lines[2], "I " + label + " wieder erreichbar");
}

// The queue file deleted while the service was stopped (or the site's folder made anew): the
// next records still go in.
TEST_F(CallInserterTest, RecordsOfAQueueFileMadeAnewGoInBesideTheEarlierOnes) {
    start(conninfo);
    add({1, 2, 3});
    ASSERT_TRUE(rowsAre({1, 2, 3}));
    inserter.reset();
    close(folderFd);
    std::filesystem::remove(folder.path(CALL_QUEUE_NAME));
    start(conninfo);
    add({4, 5});
    // The new file's numbers lie above or below the old one's, as its random start fell.
    EXPECT_TRUE(eventually(
        [&] {
            std::vector<int> units = siteUnits(cluster(), database, "berlin");
            std::sort(units.begin(), units.end());
            return units == std::vector<int>{1, 2, 3, 4, 5};
        },
        std::chrono::seconds(20), std::chrono::milliseconds(20)));
}

// The data folder replaced while records wait: the queue moves into the new folder's file, so
// that a kill then loses none of them; a folder put back keeps its file, and a file of the new
// folder that holds entries of its own is left alone.
TEST_F(CallInserterTest, AReplacedFolderTakesTheQueueThatWaits) {
    cluster().stop();
    start(conninfo);
    add({1, 2});
    int error = -1;
    EXPECT_EQ(inserter->moveQueue(folderFd, error), QueueMove::SameFile);

    TempFolder occupied, replacement;
    int occupiedFd = -1, replacementFd = -1;
    ASSERT_EQ(openFolder(occupied.root(), occupiedFd), IO_OK);
    ASSERT_EQ(openFolder(replacement.root(), replacementFd), IO_OK);
    {
        CallQueue own;
        ASSERT_EQ(openCallQueue(own, occupiedFd), IO_OK);
        ASSERT_EQ(queueCalls(own, std::vector<ChargeEntry>{tableEntry(9)}, {}), IO_OK);
        closeCallQueue(own);
    }
    const std::string occupiedBytes = occupied.read(CALL_QUEUE_NAME);
    EXPECT_EQ(inserter->moveQueue(occupiedFd, error), QueueMove::Occupied);
    EXPECT_EQ(occupied.read(CALL_QUEUE_NAME), occupiedBytes);

    EXPECT_EQ(inserter->moveQueue(replacementFd, error), QueueMove::Moved);
    add({3});
    EXPECT_EQ(std::filesystem::file_size(replacement.path(CALL_QUEUE_NAME)), 64u + 3 * 54);
    {
        CallQueue copy;  // as a start after a kill would find it
        ASSERT_EQ(openCallQueue(copy, replacementFd), IO_OK);
        ASSERT_EQ(copy.calls.size(), 3u);
        EXPECT_EQ(decodeChargeEntry(copy.calls[2].record), tableEntry(3));
        EXPECT_EQ(copy.calls[2].seq, copy.calls[0].seq + 2);
        closeCallQueue(copy);
    }
    cluster().start();
    EXPECT_TRUE(rowsAre({1, 2, 3}));
    ASSERT_TRUE(eventually([&] { return inserter->waiting() == 0; }));
    EXPECT_EQ(std::filesystem::file_size(replacement.path(CALL_QUEUE_NAME)), 64u);
    inserter.reset();
    close(occupiedFd);
    close(replacementFd);
}

TEST_F(CallInserterTest, ARefusedLoginLetsTheRecordsWaitUntilTheRoleMayWrite) {
    start(conninfo.substr(0, conninfo.find(" user=")) + " user=clerk" +
          conninfo.substr(conninfo.find(" dbname=")));
    add({1, 2});
    ASSERT_TRUE(eventually([&] { return logged().size() == 1; }, std::chrono::seconds(10)));
    EXPECT_NE(logged()[0].find("role \"clerk\" does not exist"), std::string::npos) << logged()[0];
    cluster().exec("CREATE ROLE clerk LOGIN; GRANT ALL ON SCHEMA public TO clerk", database);
    ASSERT_TRUE(rowsAre({1, 2}));
    EXPECT_EQ(logged().size(), 3u);
}

}  // namespace
}  // namespace rz
