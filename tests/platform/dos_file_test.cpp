#include "platform/dos_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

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

mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

bool isLink(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Someone who may write the folder plants links (to a file of the user, dangling) and a pipe
// under the names the programs open: nothing is written, created, emptied or changed through
// them, no open waits for a pipe, and each refusal has its code.
TEST(DosFile, LinksAndPipesAreRefusedForEveryKindOfOpen) {
    TempFolder dir, outside;
    outside.write("victim", "keep");
    ASSERT_EQ(chmod(outside.path("victim").c_str(), 0640), 0);
    ASSERT_EQ(symlink(outside.path("victim").c_str(), dir.path("LINK").c_str()), 0);
    ASSERT_EQ(symlink(outside.path("new").c_str(), dir.path("DANGLING").c_str()), 0);
    ASSERT_EQ(mkfifo(dir.path("PIPE").c_str(), 0600), 0);
    const struct {
        const char* name;
        int refusal;
    } planted[] = {{"LINK", IO_LINK_REFUSED}, {"DANGLING", IO_LINK_REFUSED},
                   {"PIPE", IO_NOT_REGULAR_FILE}};
    for (const auto& p : planted) {
        for (const OpenMode mode :
             {OpenMode::Read, OpenMode::ReadWrite, OpenMode::Create, OpenMode::Append}) {
            DosFile file;
            EXPECT_EQ(file.open(dir.path(p.name), mode), p.refusal) << p.name;
        }
        FileReplacement replacement(dir.path(p.name));
        EXPECT_EQ(replacement.begin(), p.refusal) << p.name;
        EXPECT_EQ(setReadOnly(dir.path(p.name), true), p.refusal) << p.name;
        bool readOnly = false;
        EXPECT_EQ(getReadOnly(dir.path(p.name), readOnly), p.refusal) << p.name;
    }
    EXPECT_EQ(outside.read("victim"), "keep");
    EXPECT_EQ(modeOf(outside.path("victim")), 0640u);
    EXPECT_FALSE(outside.exists("new"));
    EXPECT_TRUE(isLink(dir.path("LINK")) && isLink(dir.path("DANGLING")));
    // A search lists them only for a caller that names what it refuses.
    EXPECT_TRUE(findFiles(dir.path("*")).empty());
    const auto all = findFiles(dir.path("*"), nullptr, FoundKinds::AlsoRefused);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name + " " + all[1].name + " " + all[2].name, "DANGLING LINK PIPE");
    EXPECT_EQ(all[0].refusal, IO_LINK_REFUSED);
    EXPECT_EQ(all[2].refusal, IO_NOT_REGULAR_FILE);

    // A path the user typed may be a link for reading, but never for writing, nor to a pipe.
    DosFile typed;
    EXPECT_EQ(typed.open(dir.path("LINK"), OpenMode::Read, LinkRule::FollowedForReading), IO_OK);
    EXPECT_EQ(typed.open(dir.path("LINK"), OpenMode::Append, LinkRule::FollowedForReading),
              IO_LINK_REFUSED);
    EXPECT_EQ(typed.open(dir.path("PIPE"), OpenMode::Read, LinkRule::FollowedForReading),
              IO_NOT_REGULAR_FILE);
}

// The temporary file of a replacement cannot be planted beforehand: links waiting under the
// names of this and the next processes are left alone, and the result is a regular file with
// the rights of the file it replaced.
TEST(DosFile, AReplacementIgnoresLinksPlantedAtPredictableTemporaryNames) {
    TempFolder dir, outside;
    outside.write("victim", "keep");
    dir.write("RIREZOR.DAT", "old");
    ASSERT_EQ(chmod(dir.path("RIREZOR.DAT").c_str(), 0660), 0);
    for (int pid = getpid(); pid < getpid() + 20; ++pid)
        ASSERT_EQ(symlink(outside.path("victim").c_str(),
                          dir.path(".RIREZOR.DAT.tmp" + std::to_string(pid)).c_str()), 0);
    FileReplacement replacement(dir.path("RIREZOR.DAT"));
    ASSERT_EQ(replacement.begin(), IO_OK);
    ASSERT_EQ(replacement.file().write("new"), IO_OK);
    ASSERT_EQ(replacement.commit(), IO_OK);
    EXPECT_EQ(outside.read("victim"), "keep");
    EXPECT_EQ(dir.read("RIREZOR.DAT"), "new");
    EXPECT_FALSE(isLink(dir.path("RIREZOR.DAT")));
    EXPECT_EQ(modeOf(dir.path("RIREZOR.DAT")), 0660u);
}

// Files the program keeps read-only are replaced read-only; a change of the attribute goes to
// the file itself, never through a link.
TEST(DosFile, AReadOnlyFileCanBeReplacedWhereTheCallerKeepsItReadOnly) {
    TempFolder dir;
    dir.write("A.KWZ", "old");
    ASSERT_EQ(setReadOnly(dir.path("A.KWZ"), true), IO_OK);
    FileReplacement refused(dir.path("A.KWZ"));
    EXPECT_EQ(refused.begin(), IO_ACCESS_DENIED);
    FileReplacement kept(dir.path("A.KWZ"), ReadOnlyTarget::ReplacedAndKept);
    ASSERT_EQ(kept.begin(), IO_OK);
    ASSERT_EQ(kept.file().write("new"), IO_OK);
    ASSERT_EQ(kept.commit(), IO_OK);
    EXPECT_EQ(dir.read("A.KWZ"), "new");
    EXPECT_EQ(modeOf(dir.path("A.KWZ")) & 0222, 0u);
}

}  // namespace rz
