// The intake without a screen: everything it has to say goes to the reporter, and it waits on
// the waiter's clock.

#include "acquisition/log_intake.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/acquisition/intake_fixture.h"
#include "tests/support/file_clock.h"
#include "tests/support/recording_reporter.h"

namespace rz {
namespace {

// A clock that moves only while the intake sleeps; with growing, each sleep adds a record to
// the log file, as a writer still at work would.
struct SteppedWaiter final : Waiter {
    std::time_t start = 0;
    int64_t elapsed = 0;
    const char* growing = nullptr;

    int64_t milliseconds() override { return elapsed; }
    DateTime now() override { return localDateTime(start + elapsed / 1000); }
    bool escapePressed() override { return false; }
    void releaseTimeSlice() override { elapsed += 50; }
    void sleepMs(int ms) override {
        elapsed += ms;
        if (!growing) return;
        DosFile log;
        ASSERT_EQ(log.open(growing, OpenMode::Append), IO_OK);
        ASSERT_EQ(log.write(records({entry("9")})), IO_OK);
        log.close();
        setModifiedAt(growing, now());
    }
};

TEST_F(IntakeTest, WithoutAScreenTheProgressAndTheWaitGoThroughReporterAndWaiter) {
    folder.write("A.GEB", records({entry("1")}));
    folder.write("EURACOM.LOG", records({entry("3"), entry("4")}));
    store.chargeFileName = "A.GEB";
    RecordingReporter recorded;
    SteppedWaiter waiter;
    waiter.start = findFiles("EURACOM.LOG").front().modified;

    EXPECT_EQ(importLogFile(recorded, waiter, intake, store, true, chooser()),
              IntakeResult::Taken);

    EXPECT_EQ(waiter.elapsed, 3000);  // quiet for more than two seconds
    EXPECT_EQ(recorded.reports,
              (std::vector<std::string>{
                  "line " + cp437("Übernehme neue Gebührendaten."),
                  "line " + cp437("2 Einträge aus dem Log-File in A.GEB übernommen.")}));
    EXPECT_EQ(folder.read("A.GEB"), records({entry("1"), entry("3"), entry("4")}));
    EXPECT_FALSE(folder.exists("EURACOM.LOG"));
    EXPECT_EQ(screenText(h.ui, 1, 1), "\n");  // nothing on the screen
}

TEST_F(IntakeTest, WithoutAScreenNoLogFileAndAFileNeverQuietAreReported) {
    folder.write("A.GEB", records({entry("1")}));
    store.chargeFileName = "A.GEB";
    RecordingReporter none;
    SteppedWaiter waiter;
    EXPECT_EQ(importLogFile(none, waiter, intake, store, true, chooser()),
              IntakeResult::NoLogFile);
    EXPECT_EQ(none.reports,
              std::vector<std::string>{"line " + cp437("Keine neuen Gebührendaten gefunden.")});

    folder.write("EURACOM.LOG", records({entry("3")}));
    RecordingReporter still;
    waiter.start = findFiles("EURACOM.LOG").front().modified;
    waiter.growing = "EURACOM.LOG";
    EXPECT_EQ(importLogFile(still, waiter, intake, store, false, chooser()),
              IntakeResult::NotTaken);
    EXPECT_EQ(waiter.elapsed, LOG_SETTLE_LIMIT_SECONDS * 1000);
    EXPECT_EQ(still.reports, std::vector<std::string>{"message 280: EURACOM.LOG"});
    EXPECT_EQ(folder.read("A.GEB"), records({entry("1")}));
    EXPECT_TRUE(folder.exists("EURACOM.LOG"));
}

}  // namespace
}  // namespace rz
