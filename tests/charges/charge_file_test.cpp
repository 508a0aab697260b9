/*
 * Tests reading, appending, cutting and rewriting charge files in a temporary folder. The expected
 * contents are built from numbered entries, so a lost, moved or changed record shows up when the
 * bytes are compared. FileSizeLimit makes writes fail partway, to check that a failed operation
 * leaves the old contents behind.
 */
#include "charges/charge_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "tests/charges/charge_fixture.h"
#include "tests/charges/file_size_limit.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

std::string fileOf(int first, int count) {
    return numberedFile(first, count);
}

// The counterpart of fileOf: the entries whose records fileOf(first, count) holds.
std::vector<ChargeEntry> entries(int first, int count) {
    std::vector<ChargeEntry> list;
    for (int i = first; i < first + count; ++i) list.push_back(numberedEntry(i));
    return list;
}

TEST(ChargeFile, ReadsCompleteRecordsAndIgnoresAnIncompleteTail) {
    TempFolder folder;
    folder.write("ONE.GEB", fileOf(1, 1) + "X");
    // 45 bytes are the longest possible incomplete tail, one byte short of a record.
    folder.write("TWO.GEB", fileOf(1, 2) + std::string(45, 'Z'));
    folder.write("EMPTY.GEB", "");
    std::vector<ChargeEntry> read;
    EXPECT_EQ(readChargeFile(folder.path("ONE.GEB"), read), IO_OK);
    EXPECT_EQ(read, entries(1, 1));
    // The same vector is used again without clearing: each read must replace the old entries, or
    // three would be found here.
    EXPECT_EQ(readChargeFile(folder.path("TWO.GEB"), read), IO_OK);
    EXPECT_EQ(read, entries(1, 2));
    EXPECT_EQ(readChargeFile(folder.path("EMPTY.GEB"), read), IO_OK);
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(readChargeFile(folder.path("NONE.GEB"), read), IO_FILE_NOT_FOUND);
}

TEST(ChargeFile, ReadingARecordCutShortIsAReadError) {
    TempFolder folder;
    folder.write("SHORT.LOG", fileOf(1, 1) + "X");
    DosFile file;
    ASSERT_EQ(file.open(folder.path("SHORT.LOG"), OpenMode::Read), IO_OK);
    ChargeEntry e;
    EXPECT_EQ(readChargeEntry(file, e), IO_OK);
    EXPECT_EQ(e, numberedEntry(1));
    // Read record by record, the single byte left over is an error, whereas readChargeFile passes
    // over it. The entry keeps its former value.
    EXPECT_EQ(readChargeEntry(file, e), IO_DISK_READ_ERROR);
    EXPECT_EQ(e, numberedEntry(1));
}

TEST(ChargeFile, AppendCreatesAMissingFileAndOverwritesAnIncompleteTail) {
    TempFolder folder;
    EXPECT_EQ(appendChargeEntries(folder.path("NEW.GEB"), entries(1, 2)), IO_OK);
    EXPECT_EQ(folder.read("NEW.GEB"), fileOf(1, 2));

    folder.write("OLD.GEB", fileOf(1, 1) + "tail");
    DosFile file;
    int64_t appendAt = -1;
    ASSERT_EQ(openChargeFileForAppend(file, folder.path("OLD.GEB"), &appendAt), IO_OK);
    // The position is the end of the last whole record, not the end of the file, so the next
    // record written covers the four bytes of "tail".
    EXPECT_EQ(appendAt, CHARGE_RECORD_SIZE);
    EXPECT_EQ(writeChargeEntry(file, numberedEntry(2)), IO_OK);
    EXPECT_EQ(file.close(), IO_OK);
    EXPECT_EQ(folder.read("OLD.GEB"), fileOf(1, 2));

    std::vector<ChargeEntry> read;
    EXPECT_EQ(appendChargeEntries(folder.path("OLD.GEB"), entries(3, 1)), IO_OK);
    EXPECT_EQ(readChargeFile(folder.path("OLD.GEB"), read), IO_OK);
    EXPECT_EQ(read, entries(1, 3));
}

TEST(ChargeFile, AppendThatRunsOutOfSpaceLeavesNoPartOfTheBatch) {
    TempFolder folder;
    folder.write("FULL.GEB", fileOf(1, 2));
    {
        // Two records are there and the limit is five, so three of the ten new ones would fit. The
        // append must take those back as well.
        FileSizeLimit limit(5 * CHARGE_RECORD_SIZE);
        EXPECT_EQ(appendChargeEntries(folder.path("FULL.GEB"), entries(3, 10)),
                  IO_DISK_WRITE_ERROR);
    }
    EXPECT_EQ(folder.read("FULL.GEB"), fileOf(1, 2));
}

TEST(ChargeFile, CutAndCreate) {
    TempFolder folder;
    folder.write("A.GEB", fileOf(1, 3));
    // The second argument is the size in bytes to keep from the front; one record's size leaves
    // the first of three.
    EXPECT_EQ(cutChargeFile(folder.path("A.GEB"), CHARGE_RECORD_SIZE), IO_OK);
    EXPECT_EQ(folder.read("A.GEB"), fileOf(1, 1));
    EXPECT_EQ(cutChargeFile(folder.path("NONE.GEB"), 0), IO_FILE_NOT_FOUND);
    // Creating a file that already exists empties it.
    EXPECT_EQ(createChargeFile(folder.path("A.GEB")), IO_OK);
    EXPECT_EQ(folder.read("A.GEB"), "");
    EXPECT_EQ(createChargeFile(folder.path("B.GEB")), IO_OK);
    EXPECT_TRUE(folder.exists("B.GEB"));
}

TEST(ChargeFile, RewriteReplacesTheLoadedRecordsAndKeepsTheRestUnchanged) {
    TempFolder folder;
    // Record 4 holds bytes a reader ignores; behind the loaded records it must stay as it is.
    std::string fourth = recordBytes(numberedEntry(4));
    // Decoding and encoding this record again would lose both bytes, so the comparison shows
    // whether it was copied as it stood.
    fourth[3] = 'x';
    fourth[45] = 'y';
    folder.write("BIG.GEB", fileOf(1, 3) + fourth + fileOf(5, 1) + "tail");
    // The 3 says how many records at the front the list replaces. Entry 2 is not in the list and
    // disappears, records 4 and 5 move up, and the incomplete tail is dropped.
    EXPECT_EQ(rewriteLoadedRecords(folder.path("BIG.GEB"), 3, {numberedEntry(1), numberedEntry(3)}),
              IO_OK);
    EXPECT_EQ(folder.read("BIG.GEB"), fileOf(1, 1) + fileOf(3, 1) + fourth + fileOf(5, 1));
}

TEST(ChargeFile, RewriteOfAllRecordsAndOfAMissingFile) {
    TempFolder folder;
    folder.write("A.GEB", fileOf(1, 3));
    // An empty list in place of all records leaves an empty file, it does not delete the file.
    EXPECT_EQ(rewriteLoadedRecords(folder.path("A.GEB"), 3, {}), IO_OK);
    EXPECT_EQ(folder.read("A.GEB"), "");
    EXPECT_EQ(rewriteLoadedRecords(folder.path("NEW.GEB"), 0, entries(7, 2)), IO_OK);
    EXPECT_EQ(folder.read("NEW.GEB"), fileOf(7, 2));
}

TEST(ChargeFile, FailedRewriteLeavesTheFileUnchangedAndNoTemporaryFile) {
    TempFolder folder;
    const std::string before = fileOf(1, 40);
    folder.write("A.GEB", before);
    {
        // The new file would need 19 + 20 = 39 records, so the limit of 10 stops the rewrite
        // partway.
        FileSizeLimit limit(10 * CHARGE_RECORD_SIZE);
        EXPECT_EQ(rewriteLoadedRecords(folder.path("A.GEB"), 20, entries(100, 19)),
                  IO_DISK_WRITE_ERROR);
    }
    EXPECT_EQ(folder.read("A.GEB"), before);
    const auto names = std::filesystem::directory_iterator(folder.root());
    // Only A.GEB itself may be left in the folder.
    EXPECT_EQ(std::distance(begin(names), end(names)), 1);

    // A write-protected file must be refused and keep its contents, even when no records would
    // remain to be written.
    ASSERT_EQ(setReadOnly(folder.path("A.GEB"), true), IO_OK);
    EXPECT_EQ(rewriteLoadedRecords(folder.path("A.GEB"), 40, {}), IO_ACCESS_DENIED);
    EXPECT_EQ(folder.read("A.GEB"), before);
}

}  // namespace
}  // namespace rz
