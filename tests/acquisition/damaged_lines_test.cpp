// The record "RIREZOR.ERR" keeps of a damaged PBX line: the line's control bytes in a visible
// form, so that showing the file (cat, a pager, a printer) never obeys them.

#include "acquisition/damaged_lines.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/recording_reporter.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

const DateTime WHEN{2024, 3, 5, 14, 27, 3};

TEST(DamagedLineRecord, ControlBytesAndTheLessThanSignAreKeptAsTheirHexCode) {
    const struct {
        std::string line, kept;
    } cases[] = {
        {"Zeile 1", "Zeile 1"},
        {"", ""},
        // Clear the screen, set the title, ring: ESC [ 2 J, ESC ] 0 ; ... BEL.
        {"\x1B[2J\x1B]0;pwned\x07", "<1B>[2J<1B>]0;pwned<07>"},
        {std::string("a\0b", 3), "a<00>b"},
        {"\x01\x1F\x7F", "<01><1F><7F>"},
        {"Tab\there", "Tab<09>here"},
        {"CR\rLF\nFF\f", "CR<0D>LF<0A>FF<0C>"},
        // "<" is always the start of a code, so text that looks like one stays text.
        {"<1B>", "<3C>1B>"},
        {"a<b>c", "a<3C>b>c"},
        // Printable ASCII and code page 437 from 80h on (E1h..E8h end firmware-2 lines).
        {" G  21 | 05.03.97 >x~", " G  21 | 05.03.97 >x~"},
        {"\x80\x81\x9B\xE1\xE9\xFA\xFF", "\x80\x81\x9B\xE1\xE9\xFA\xFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(visibleDamagedLine(c.line), c.kept) << c.kept;
        EXPECT_EQ(damagedLineRecord(WHEN, c.line), "05.03.24 14:27:03 " + c.kept + "\r\n")
            << c.kept;
    }
}

TEST(DamagedLineRecord, TheFileHoldsTheVisibleFormAndItsOwnLineEndsOnly) {
    TempFolder folder;
    CurrentFolder here(folder.root());
    RecordingReporter reporter;
    EXPECT_TRUE(appendDamagedLine(reporter, WHEN, "\033c\033]2;RIREZOR\a G 21"));
    EXPECT_TRUE(
        appendDamagedLine(reporter, DateTime{2024, 3, 5, 14, 28, 0}, std::string("x\r\n\0<", 5)));
    EXPECT_TRUE(reporter.reports.empty());
    EXPECT_EQ(folder.read(DAMAGED_LINES_NAME),
              "05.03.24 14:27:03 <1B>c<1B>]2;RIREZOR<07> G 21\r\n"
              "05.03.24 14:28:00 x<0D><0A><00><3C>\r\n");
}

// A link planted at the name is not appended to: the line is reported as not kept.
TEST(DamagedLineRecord, ALinkAtTheFileNameIsNotWrittenThrough) {
    TempFolder folder, outside;
    CurrentFolder here(folder.root());
    outside.write("victim", "keep");
    ASSERT_EQ(symlink(outside.path("victim").c_str(), DAMAGED_LINES_NAME), 0);
    RecordingReporter reporter;
    EXPECT_FALSE(appendDamagedLine(reporter, WHEN, "x"));
    EXPECT_EQ(reporter.reports, std::vector<std::string>{"dosError 170 RIREZOR.ERR"});
    EXPECT_EQ(outside.read("victim"), "keep");
}

}  // namespace
}  // namespace rz
