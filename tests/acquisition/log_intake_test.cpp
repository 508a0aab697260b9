// The intake without a screen: everything it has to say goes to the reporter, and it waits on
// the waiter's clock.

#include "acquisition/log_intake.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

// What a folder shared with others may hold under *.LOG besides log files: the service's text
// log, a link to a file the user may read, a dangling link, a pipe. None is taken, changed or
// deleted; each is named once, and again only when it changes.
TEST_F(IntakeTest, OnlyRegularFilesOfChargeRecordsAreTakenTheOthersAreNamedOnceAndLeftAlone) {
    TempFolder outside;
    outside.write("secret", records({entry("7")}));
    const std::string text = "<6>rirezord: Empfang auf /dev/ttyUSB0, RTS aktiv\n"
                             "<6>rirezord: 3 Datensaetze uebergeben an RIREZORD.LOG\n";
    folder.write("A.GEB", "");
    folder.write("rirezord.log", text);
    folder.write("NEU.LOG", records({entry("3")}));
    ASSERT_EQ(symlink(outside.path("secret").c_str(), folder.path("LINK.LOG").c_str()), 0);
    ASSERT_EQ(symlink(outside.path("gone").c_str(), folder.path("DANGLING.LOG").c_str()), 0);
    ASSERT_EQ(mkfifo(folder.path("PIPE.LOG").c_str(), 0600), 0);
    store.chargeFileName = "A.GEB";
    RecordingReporter recorded;
    SteppedWaiter waiter;
    waiter.start = findFiles("NEU.LOG").front().modified + 60;

    EXPECT_EQ(importLogFile(recorded, waiter, intake, store, false, chooser()), IntakeResult::Taken);
    EXPECT_EQ(recorded.reports, (std::vector<std::string>{
                                    "message 282: DANGLING.LOG", "message 282: LINK.LOG",
                                    "message 282: PIPE.LOG", "message 281: rirezord.log"}));
    EXPECT_EQ(asked, std::vector<std::string>{});  // only one file to take: no chooser
    EXPECT_EQ(folder.read("A.GEB"), records({entry("3")}));
    EXPECT_EQ(folder.read("rirezord.log"), text);
    EXPECT_EQ(outside.read("secret"), records({entry("7")}));
    EXPECT_FALSE(outside.exists("gone"));
    struct stat st {};
    ASSERT_EQ(lstat(folder.path("LINK.LOG").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(lstat(folder.path("PIPE.LOG").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // The next polls name nothing again while nothing changed ...
    recorded.reports.clear();
    EXPECT_EQ(importLogFile(recorded, waiter, intake, store, false, chooser()),
              IntakeResult::NoLogFile);
    EXPECT_EQ(recorded.reports, std::vector<std::string>{});
    // ... but a text log that grew is looked at again.
    folder.write("rirezord.log", text + text);
    EXPECT_EQ(importLogFile(recorded, waiter, intake, store, false, chooser()),
              IntakeResult::NoLogFile);
    EXPECT_EQ(recorded.reports, std::vector<std::string>{"message 281: rirezord.log"});
    EXPECT_EQ(folder.read("A.GEB"), records({entry("3")}));
}

// A log file named by the caller is checked as well: text is not charge data, whatever its name.
TEST_F(IntakeTest, ANamedLogFileOfTextOrBehindALinkIsNotTaken) {
    TempFolder outside;
    outside.write("secret", records({entry("7")}));
    folder.write("A.GEB", records({entry("1")}));
    folder.write("TEXT.LOG", std::string(92, 'x'));
    ASSERT_EQ(symlink(outside.path("secret").c_str(), folder.path("LINK.LOG").c_str()), 0);
    store.chargeFileName = "A.GEB";
    RecordingReporter recorded;
    SteppedWaiter waiter;
    waiter.start = std::time(nullptr) + 60;
    for (const char* name : {"TEXT.LOG", "LINK.LOG"})
        EXPECT_EQ(importLogFile(recorded, waiter, intake, store, false, chooser(), name),
                  IntakeResult::NotTaken);
    EXPECT_EQ(recorded.reports,
              (std::vector<std::string>{"message 281: TEXT.LOG", "message 282: LINK.LOG"}));
    EXPECT_EQ(folder.read("A.GEB"), records({entry("1")}));
    EXPECT_EQ(folder.read("TEXT.LOG"), std::string(92, 'x'));
    EXPECT_TRUE(folder.exists("LINK.LOG"));
    EXPECT_FALSE(folder.exists(INTAKE_JOURNAL_NAME));
}

// The default charge file that cannot be made (here a link is in its place) does not become
// the current charge file: the log file stays and nothing pretends that file exists.
TEST_F(IntakeTest, ADefaultChargeFileThatCannotBeMadeIsNotKeptAsTheCurrentOne) {
    folder.write("NEU.LOG", records({entry("3")}));
    ASSERT_EQ(symlink(folder.path("elsewhere").c_str(), folder.path("EURACOM.GEB").c_str()), 0);
    RecordingReporter recorded;
    SteppedWaiter waiter;
    waiter.start = std::time(nullptr) + 60;
    EXPECT_EQ(importLogFile(recorded, waiter, intake, store, false, chooser()),
              IntakeResult::NotTaken);
    EXPECT_EQ(recorded.reports, std::vector<std::string>{"dosError 170 EURACOM.GEB"});
    EXPECT_EQ(store.chargeFileName, "");
    EXPECT_EQ(folder.read("NEU.LOG"), records({entry("3")}));
    EXPECT_FALSE(folder.exists("elsewhere"));
}

}  // namespace
}  // namespace rz
