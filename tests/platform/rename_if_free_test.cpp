/*
 * Checks renameIfFree, which renames within an open folder only if the new name is free, and the
 * result codes of the sync calls. The fixture opens the folder before each test and closes it
 * afterwards. nameTaken separates a name already in use from other errors.
 */
#include "platform/rename_if_free.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/disk_sync.h"
#include "platform/dos_file.h"
#include "tests/support/temp_folder.h"

namespace rz {

class RenameIfFree : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_GE(folderFd = open(dir.root().c_str(), O_RDONLY | O_DIRECTORY), 0); }
    void TearDown() override { close(folderFd); }
    TempFolder dir;
    int folderFd = -1;
    // Starts as true, so that a call which leaves it untouched fails the tests expecting false.
    bool nameTaken = true;
};

TEST_F(RenameIfFree, AFreeNameIsTaken) {
    dir.write("A.SPL", "records");
    EXPECT_EQ(renameIfFree(folderFd, "A.SPL", "A.LOG", nameTaken), IO_OK);
    EXPECT_FALSE(nameTaken);
    EXPECT_FALSE(dir.exists("A.SPL"));
    EXPECT_EQ(dir.read("A.LOG"), "records");
    EXPECT_EQ(syncFolder(folderFd), IO_OK);
}

// A plain rename would silently replace A.LOG here.
TEST_F(RenameIfFree, ATakenNameLeavesBothFilesAsTheyWere) {
    dir.write("A.SPL", "new");
    dir.write("A.LOG", "old");
    EXPECT_EQ(renameIfFree(folderFd, "A.SPL", "A.LOG", nameTaken), IO_ACCESS_DENIED);
    EXPECT_TRUE(nameTaken);
    EXPECT_EQ(dir.read("A.SPL"), "new");
    EXPECT_EQ(dir.read("A.LOG"), "old");
}

TEST_F(RenameIfFree, AMissingFileIsAnErrorNotATakenName) {
    EXPECT_EQ(renameIfFree(folderFd, "A.SPL", "A.LOG", nameTaken), IO_FILE_NOT_FOUND);
    EXPECT_FALSE(nameTaken);
    EXPECT_FALSE(dir.exists("A.LOG"));
}

TEST(DiskSync, AClosedDescriptorGivesItsResultCode) {
    // -1 is never an open descriptor.
    EXPECT_EQ(syncFileData(-1), IO_INVALID_HANDLE);
    EXPECT_EQ(syncFolder(-1), IO_INVALID_HANDLE);
}

}  // namespace rz
