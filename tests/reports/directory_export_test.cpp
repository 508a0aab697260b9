/*
 * Checks the exports of a speed-dial directory to a phone-book file, a delimited text file and a
 * dBASE file, and the mapping from entry index to dial code. The fixture fills a small directory
 * and makes a temporary folder the current one, so the written files can be read back from there.
 * An export with a window waits for a key, so the tests queue the screen reading and the key
 * before the call and compare files and progress marks afterwards. The last test replaces the
 * window with a recording reporter.
 */
#include "reports/directory_export.h"

#include <gtest/gtest.h>
#include <shapefil.h>

#include <string>
#include <vector>

#include "platform/dos_file.h"
#include "tests/support/headless_ui.h"
#include "tests/support/recording_reporter.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

// Appending this puts a real zero byte at the end of a name; a "\0" literal would add nothing, as
// its conversion stops at the zero. The expected files show the names without it.
const std::string NUL(1, '\0');

// Entries 1 and 7 of the PBX's directory, 207 of the phone book; entry 8 is free and entry 250
// has a name but no number: both are skipped.
struct DirectoryExport : ::testing::Test {
    TempFolder dir;
    // Must follow dir, whose root it needs, and is therefore destroyed before it. The exports
    // receive just a base name, so the current folder decides where their files appear.
    CurrentFolder here{dir.root()};
    HeadlessUi h;
    SpeedDialDirectory directory;
    std::string progress;

    DirectoryExport() {
        // One extra slot lets the indexes start at 1; slot 0 stays unset.
        directory.entries.resize(SPEED_DIAL_ENTRIES + 1);
        directory.directoryParts = PART_ONE | PART_TWO;
        directory.directoryBaseName = "EURACOM";
        directory.entries[1] = {"0711123", "Anna" + NUL};
        directory.entries[7] = {"0221456", "Bernd Bauer" + NUL};
        directory.entries[8] = {"", "Frei" + NUL};
        directory.entries[207] = {"089777", "Carla" + NUL};
        directory.entries[250] = {"", "Ohne Nummer" + NUL};
        directory.entries[300] = {"0301", ""};  // never named
    }
    // The progress line of the export window, read while it waits; then a key closes it.
    void closeWithKey() {
        // Has to be queued before the export is called, because that call returns only after the
        // key.
        h.backend.inspect([this] {
            progress = screenRow(h.ui, 5, 16, 65);
            // On a blank row npos + 1 wraps to 0, so the whole string is erased.
            progress.erase(progress.find_last_not_of(' ') + 1);
        });
        h.backend.type(" ");
    }
};

// The digits are the index plus 99 on both sides of the boundary: 200 gives 299 and 201 gives 300.
// Just the prefix changes there.
TEST(SpeedDialCode, PrefixAndCode) {
    EXPECT_EQ(speedDialCode(1), "#100");
    EXPECT_EQ(speedDialCode(7), "#106");
    EXPECT_EQ(speedDialCode(200), "#299");
    EXPECT_EQ(speedDialCode(201), "i300");
    EXPECT_EQ(speedDialCode(207), "i306");
    EXPECT_EQ(speedDialCode(400), "i499");
}

TEST_F(DirectoryExport, PhoneBookLines) {
    closeWithKey();
    EXPECT_TRUE(exportPhoneBook(h.ui, directory));
    // The last field holds the code without its #, or 0 for the entries above 200. A missing name
    // leaves an empty field, while a missing number drops the line.
    EXPECT_EQ(dir.read("EURACOM.TLB"),
              "[Telefonbuch]\r\n"
              "Anna;;;0711123;100;\r\n"
              "Bernd Bauer;;;0221456;106;\r\n"
              "Carla;;;089777;0;\r\n"
              ";;;0301;0;\r\n"
              "[Ende Telefonbuch]\r\n");
    // One mark per exported entry, then the closing C; skipped entries leave no mark.
    EXPECT_EQ(progress, "##..C");
}

TEST_F(DirectoryExport, TextFileWithEitherSeparator) {
    closeWithKey();
    EXPECT_TRUE(exportDirectoryText(h.ui, directory, ';'));
    EXPECT_EQ(dir.read("EURACOM.TXT"),
              "#100;Anna;0711123\r\n#106;Bernd Bauer;0221456\r\ni306;Carla;089777\r\n"
              "i399;;0301\r\n");
    EXPECT_EQ(progress, "##iiC");
    // The first export used up its key, so the second needs another. It writes the same file name,
    // and the full comparison proves the old content is replaced.
    closeWithKey();
    EXPECT_TRUE(exportDirectoryText(h.ui, directory, '\t'));
    EXPECT_EQ(dir.read("EURACOM.TXT"),
              "#100\tAnna\t0711123\r\n#106\tBernd Bauer\t0221456\r\ni306\tCarla\t089777\r\n"
              "i399\t\t0301\r\n");
}

TEST_F(DirectoryExport, WithoutThePhoneBookOnlyTheFirstPartIsExported) {
    // Entries 207 and 300 stay filled; the missing flag alone keeps them out.
    directory.directoryParts = PART_ONE;
    closeWithKey();
    EXPECT_TRUE(exportPhoneBook(h.ui, directory));
    EXPECT_EQ(dir.read("EURACOM.TLB"),
              "[Telefonbuch]\r\nAnna;;;0711123;100;\r\nBernd Bauer;;;0221456;106;\r\n"
              "[Ende Telefonbuch]\r\n");
    EXPECT_EQ(progress, "##C");
}

TEST_F(DirectoryExport, DbaseFile) {
    std::string done;
    h.backend.inspect([&] { done = screenRow(h.ui, 7, 16, 43); });
    h.backend.type(" ");
    EXPECT_TRUE(exportDirectoryDbf(h.ui, directory));
    EXPECT_EQ(done, "Konvertierung abgeschlossen.");
    const std::string bytes = dir.read("EURACOM.DBF");
    // Three field descriptors of 32 bytes, plus the 32-byte file header and one terminator byte,
    // make 129. A record takes 1 + 4 + 25 + 30 = 60 bytes, the first being the deletion flag, and
    // one end-of-file byte follows the four records.
    const size_t header = 3 * 32 + 33;
    ASSERT_EQ(bytes.size(), header + 4 * 60 + 1);
    // The second record: a blank deletion flag, then each field padded with blanks to its width, 7
    // + 18 = 25 and 11 + 19 = 30.
    EXPECT_EQ(bytes.substr(header + 60, 60), " #106" + std::string("0221456") +
                                                 std::string(18, ' ') + "Bernd Bauer" +
                                                 std::string(19, ' '));
    EXPECT_EQ(bytes.back(), '\x1A');

    // Reading the file back through shapelib checks the layout independently of the byte offsets
    // above.
    DBFHandle handle = DBFOpen(dir.path("EURACOM.DBF").c_str(), "rb");
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(DBFGetFieldCount(handle), 3);
    ASSERT_EQ(DBFGetRecordCount(handle), 4);
    const char* names[] = {"KWZ", "RUFNUMMER", "TEILNEHMER"};
    const int widths[] = {4, 25, 30};
    for (int i = 0; i < 3; ++i) {
        char name[12] = {};
        int width = 0;
        EXPECT_EQ(DBFGetFieldInfo(handle, i, name, &width, nullptr), FTString);
        EXPECT_STREQ(name, names[i]);
        EXPECT_EQ(width, widths[i]);
    }
    const char* expected[4][3] = {{"#100", "0711123", "Anna"},
                                  {"#106", "0221456", "Bernd Bauer"},
                                  {"i306", "089777", "Carla"},
                                  {"i399", "0301", ""}};
    for (int r = 0; r < 4; ++r)
        for (int f = 0; f < 3; ++f)
            EXPECT_STREQ(DBFReadStringAttribute(handle, r, f), expected[r][f]) << r << f;
    DBFClose(handle);
}

TEST_F(DirectoryExport, AFileThatCannotBeCreatedIsReported) {
    dir.write("EURACOM.TLB", "old");
    ASSERT_EQ(setReadOnly(dir.path("EURACOM.TLB"), true), IO_OK);
    std::string error;
    h.backend.inspect([&] { error = screenText(h.ui, 7, 11); });
    h.backend.type(" ");
    EXPECT_FALSE(exportPhoneBook(h.ui, directory));
    EXPECT_NE(error.find("EURACOM.TLB"), std::string::npos);
    EXPECT_EQ(dir.read("EURACOM.TLB"), "old");
    // Twenty-five bare newlines are 25 empty rows, so the error message and the window are both
    // gone.
    EXPECT_EQ(screenText(h.ui), std::string(25, '\n'));
}

TEST_F(DirectoryExport, TheExportReportsItsProgressAndOutcomeWithoutAScreen) {
    RecordingReporter written;
    EXPECT_EQ(writePhoneBook(written, directory), ExportResult::Written);
    EXPECT_EQ(written.reports,
              (std::vector<std::string>{"line ", "line Erzeuge: EURACOM.TLB", "mark #", "mark #",
                                        "mark .", "mark .", "mark C", "line ", "line ",
                                        "line Export abgeschlossen."}));

    // The first call has created the file; making it read-only forces the second call to fail.
    ASSERT_EQ(setReadOnly(dir.path("EURACOM.TLB"), true), IO_OK);
    RecordingReporter refused;
    EXPECT_EQ(writePhoneBook(refused, directory), ExportResult::NotCreated);
    ASSERT_EQ(refused.reports.size(), 3u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the error text itself open.
    EXPECT_EQ(refused.reports[2].rfind("dosError ", 0), 0u) << refused.reports[2];
}

}  // namespace
}  // namespace rz
