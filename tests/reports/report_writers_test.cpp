// What the three report writers share: a report is written whole or not at all.

#include <gtest/gtest.h>

#include <string>

#include "platform/dos_file.h"
#include "reports/csv_report.h"
#include "reports/html_report.h"
#include "reports/xlsx_report.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tmux_session.h"

namespace rz {
namespace {

const struct {
    const char* file;
    int (*write)(const std::string&, const ReportInput&);
} WRITERS[] = {
    {"b.html", writeHtmlReport},
    {"b.csv", writeCsvReport},
    {"b.xlsx", writeXlsxReport},
};

// Each writer reads the entries once (the progress of an export marks every entry once); a
// read error or a stop keeps the old file, and no temporary file is left.
TEST(ReportWriters, ReadTheEntriesOnceAndAnErrorOrAStopKeepsTheOldFile) {
    for (const int outcome : {IO_OK, IO_DISK_READ_ERROR, REPORT_STOPPED}) {
        for (const auto& w : WRITERS) {
            TempFolder dir;
            ReportFixture fixture;
            dir.write(w.file, "old");
            int passes = 0;
            const ReportInput input = fixture.input([&](const EntryVisitor& visit) {
                ++passes;
                visit(fixture.entries[0]);
                return outcome;
            });
            EXPECT_EQ(w.write(dir.path(w.file), input), outcome) << w.file;
            EXPECT_EQ(passes, 1) << w.file;
            EXPECT_EQ(dir.read(w.file) == "old", outcome != IO_OK) << w.file << " " << outcome;
            EXPECT_EQ(commandOutput("ls -A '" + dir.root() + "'"), std::string(w.file) + "\n")
                << w.file;
        }
    }
}

TEST(ReportWriters, AMissingFolderGivesItsError) {
    TempFolder dir;
    ReportFixture fixture;
    for (const auto& w : WRITERS)
        EXPECT_EQ(w.write(dir.path("fehlt/") + w.file, fixture.input()), IO_PATH_NOT_FOUND)
            << w.file;
}

}  // namespace
}  // namespace rz
