#include "platform/dos_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "tests/support/temp_folder.h"

namespace rz {

TEST(DosFile, ResultCodesOfOpen) {
    TempFolder dir;
    DosFile file;
    EXPECT_EQ(file.open(dir.path("missing.geb"), OpenMode::Read), IO_FILE_NOT_FOUND);
    EXPECT_EQ(file.open(dir.path("nofolder/x.geb"), OpenMode::Create), IO_PATH_NOT_FOUND);
    EXPECT_EQ(file.open(dir.path(""), OpenMode::Read), IO_ACCESS_DENIED);  // a folder
}

TEST(DosFile, ExistingNamesAreFoundWithoutRegardToCase) {
    TempFolder dir;
    dir.write("euracom.geb", "abc");
    DosFile file;
    ASSERT_EQ(file.open(dir.path("EURACOM.GEB"), OpenMode::Read), IO_OK);
    char buffer[8];
    size_t count = 0;
    EXPECT_EQ(file.read(buffer, sizeof buffer, count), IO_OK);
    EXPECT_EQ(std::string(buffer, count), "abc");
    const auto found = findFiles(dir.path("*.GEB"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "euracom.geb");
    EXPECT_EQ(found[0].size, 3);
}

TEST(DosFile, ReadOnlyAttributeRefusesWritesForEveryUser) {
    TempFolder dir;
    dir.write("RIREZOR.KWZ", "x");
    ASSERT_EQ(setReadOnly(dir.path("RIREZOR.KWZ"), true), IO_OK);
    DosFile file;
    EXPECT_EQ(file.open(dir.path("RIREZOR.KWZ"), OpenMode::Append), IO_ACCESS_DENIED);
    FileReplacement replacement(dir.path("RIREZOR.KWZ"));
    EXPECT_EQ(replacement.begin(), IO_ACCESS_DENIED);
    ASSERT_EQ(setReadOnly(dir.path("RIREZOR.KWZ"), false), IO_OK);
    EXPECT_EQ(file.open(dir.path("RIREZOR.KWZ"), OpenMode::Append), IO_OK);
}

TEST(DosFile, ReplacementLeavesTheOldFileUntilCommit) {
    TempFolder dir;
    dir.write("A.GEB", "old");
    {
        FileReplacement replacement(dir.path("A.GEB"));
        ASSERT_EQ(replacement.begin(), IO_OK);
        ASSERT_EQ(replacement.file().write("new content"), IO_OK);
        EXPECT_EQ(dir.read("A.GEB"), "old");
    }  // abandoned
    EXPECT_EQ(dir.read("A.GEB"), "old");
    EXPECT_EQ(findFiles(dir.path("*")).size(), 1u);
    FileReplacement replacement(dir.path("A.GEB"));
    ASSERT_EQ(replacement.begin(), IO_OK);
    ASSERT_EQ(replacement.file().write("new content"), IO_OK);
    ASSERT_EQ(replacement.commit(), IO_OK);
    EXPECT_EQ(dir.read("A.GEB"), "new content");
    EXPECT_EQ(findFiles(dir.path("*")).size(), 1u);
}

TEST(DosFile, BufferedWritesReachTheDiskOnClose) {
    TempFolder dir;
    DosFile file;
    ASSERT_EQ(file.open(dir.path("OUT.DBF"), OpenMode::Create), IO_OK);
    file.setBuffered(true);
    for (int i = 0; i < 100000; ++i) ASSERT_EQ(file.write("x", 1), IO_OK);
    EXPECT_EQ(file.close(), IO_OK);
    EXPECT_EQ(dir.read("OUT.DBF").size(), 100000u);
}

}  // namespace rz

namespace rz {

TEST(DosFile, ReadAheadServesSmallReadsAcrossBlocksAndSeeks) {
    TempFolder dir;
    std::string bytes;
    for (int i = 0; i < 200000; ++i) bytes += static_cast<char>('A' + i % 26);
    dir.write("BIG.GEB", bytes);
    DosFile file;
    ASSERT_EQ(file.open(dir.path("BIG.GEB"), OpenMode::Read), IO_OK);
    std::string back;
    char record[46];
    size_t count = 0;
    do {
        ASSERT_EQ(file.read(record, sizeof record, count), IO_OK);
        back.append(record, count);
    } while (count == sizeof record);
    EXPECT_EQ(back, bytes);
    ASSERT_EQ(file.seek(65530), IO_OK);
    ASSERT_EQ(file.read(record, 10, count), IO_OK);
    EXPECT_EQ(std::string(record, count), bytes.substr(65530, 10));
}

}  // namespace rz
