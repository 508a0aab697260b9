#include "charges/charge_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <iterator>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace rz {
namespace {

ChargeEntry entry(int n) {
    ChargeEntry e;
    e.callType = CallType::Outgoing;
    e.subscriber = static_cast<std::uint8_t>(10 + n % 90);
    e.day = static_cast<std::uint8_t>(1 + n % 28);
    e.month = 3;
    e.year = 98;
    e.number = "0711" + std::to_string(n);
    e.units = static_cast<std::uint16_t>(n);
    e.amountHundredths = static_cast<std::uint32_t>(n * 12);
    return e;
}

std::string bytesOf(const ChargeEntry& e) {
    const ChargeRecordBytes b = encodeChargeEntry(e);
    return std::string(b.begin(), b.end());
}

std::string fileOf(int first, int count) {
    std::string bytes;
    for (int i = first; i < first + count; ++i) bytes += bytesOf(entry(i));
    return bytes;
}

std::vector<ChargeEntry> entries(int first, int count) {
    std::vector<ChargeEntry> list;
    for (int i = first; i < first + count; ++i) list.push_back(entry(i));
    return list;
}

// Writes beyond limit bytes of any file fail with "disk full" while this lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit lowered = previous_;
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(ChargeFile, ReadsCompleteRecordsAndIgnoresAnIncompleteTail) {
    TempFolder folder;
    folder.write("ONE.GEB", fileOf(1, 1) + "X");
    folder.write("TWO.GEB", fileOf(1, 2) + std::string(45, 'Z'));
    folder.write("EMPTY.GEB", "");
    std::vector<ChargeEntry> read;
    EXPECT_EQ(readChargeFile(folder.path("ONE.GEB"), read), IO_OK);
    EXPECT_EQ(read, entries(1, 1));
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
    EXPECT_EQ(e, entry(1));
    EXPECT_EQ(readChargeEntry(file, e), IO_DISK_READ_ERROR);
    EXPECT_EQ(e, entry(1));
}

TEST(ChargeFile, AppendCreatesAMissingFileAndOverwritesAnIncompleteTail) {
    TempFolder folder;
    EXPECT_EQ(appendChargeEntries(folder.path("NEW.GEB"), entries(1, 2)), IO_OK);
    EXPECT_EQ(folder.read("NEW.GEB"), fileOf(1, 2));

    folder.write("OLD.GEB", fileOf(1, 1) + "tail");
    DosFile file;
    int64_t appendAt = -1;
    ASSERT_EQ(openChargeFileForAppend(file, folder.path("OLD.GEB"), &appendAt), IO_OK);
    EXPECT_EQ(appendAt, CHARGE_RECORD_SIZE);
    EXPECT_EQ(writeChargeEntry(file, entry(2)), IO_OK);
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
        FileSizeLimit limit(5 * CHARGE_RECORD_SIZE);
        EXPECT_EQ(appendChargeEntries(folder.path("FULL.GEB"), entries(3, 10)),
                  IO_DISK_WRITE_ERROR);
    }
    EXPECT_EQ(folder.read("FULL.GEB"), fileOf(1, 2));
}

TEST(ChargeFile, CutAndCreate) {
    TempFolder folder;
    folder.write("A.GEB", fileOf(1, 3));
    EXPECT_EQ(cutChargeFile(folder.path("A.GEB"), CHARGE_RECORD_SIZE), IO_OK);
    EXPECT_EQ(folder.read("A.GEB"), fileOf(1, 1));
    EXPECT_EQ(cutChargeFile(folder.path("NONE.GEB"), 0), IO_FILE_NOT_FOUND);
    EXPECT_EQ(createChargeFile(folder.path("A.GEB")), IO_OK);
    EXPECT_EQ(folder.read("A.GEB"), "");
    EXPECT_EQ(createChargeFile(folder.path("B.GEB")), IO_OK);
    EXPECT_TRUE(folder.exists("B.GEB"));
}

TEST(ChargeFile, RewriteReplacesTheLoadedRecordsAndKeepsTheRestUnchanged) {
    TempFolder folder;
    // Record 4 holds bytes a reader ignores; behind the loaded records it must stay as it is.
    std::string fourth = bytesOf(entry(4));
    fourth[3] = 'x';
    fourth[45] = 'y';
    folder.write("BIG.GEB", fileOf(1, 3) + fourth + fileOf(5, 1) + "tail");
    EXPECT_EQ(rewriteLoadedRecords(folder.path("BIG.GEB"), 3, {entry(1), entry(3)}), IO_OK);
    EXPECT_EQ(folder.read("BIG.GEB"), fileOf(1, 1) + fileOf(3, 1) + fourth + fileOf(5, 1));
}

TEST(ChargeFile, RewriteOfAllRecordsAndOfAMissingFile) {
    TempFolder folder;
    folder.write("A.GEB", fileOf(1, 3));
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
        FileSizeLimit limit(10 * CHARGE_RECORD_SIZE);
        EXPECT_EQ(rewriteLoadedRecords(folder.path("A.GEB"), 20, entries(100, 19)),
                  IO_DISK_WRITE_ERROR);
    }
    EXPECT_EQ(folder.read("A.GEB"), before);
    const auto names = std::filesystem::directory_iterator(folder.root());
    EXPECT_EQ(std::distance(begin(names), end(names)), 1);

    ASSERT_EQ(setReadOnly(folder.path("A.GEB"), true), IO_OK);
    EXPECT_EQ(rewriteLoadedRecords(folder.path("A.GEB"), 40, {}), IO_ACCESS_DENIED);
    EXPECT_EQ(folder.read("A.GEB"), before);
}

}  // namespace
}  // namespace rz
