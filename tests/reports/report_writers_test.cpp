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
    int passes;  // over the entries: the figures first, then the rows
} WRITERS[] = {
    {"b.html", writeHtmlReport, 1},
    {"b.csv", writeCsvReport, 1},
    {"b.xlsx", writeXlsxReport, 2},
};

TEST(ReportWriters, AReadErrorInEitherPassKeepsTheOldFileAndLeavesNoTemporaryFile) {
    for (const auto& w : WRITERS) {
        for (int failingPass = 1; failingPass <= w.passes; ++failingPass) {
            TempFolder dir;
            ReportFixture fixture;
            dir.write(w.file, "old");
            ReportInput input = fixture.input();
            int pass = 0;
            input.entries = [&](const EntryVisitor& visit) {
                visit(fixture.entries[0]);
                return ++pass == failingPass ? IO_DISK_READ_ERROR : IO_OK;
            };
            EXPECT_EQ(w.write(dir.path(w.file), input), IO_DISK_READ_ERROR) << w.file;
            EXPECT_EQ(dir.read(w.file), "old") << w.file << " pass " << failingPass;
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
