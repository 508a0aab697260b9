/*
 * Checks how charge records get from a log file to the end of the charge file, and how received
 * entries get into the receive log. takeLogFile waits until the log is quiet, settles which charge
 * file to use, appends the records and then deletes the log; if writing fails, both files stay as
 * they were. appendToReceiveLog queues an entry and writes the queue in order, keeping in
 * pendingEntries what could not be written. Error windows are driven by a script that has to be
 * queued before the call: first a look at the screen, then the key that closes the window.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <ctime>
#include <string>
#include <vector>

#include "acquisition/ui_waiter.h"
#include "app/new_data.h"
#include "base/error_texts.h"
#include "platform/cp437.h"
#include "platform/date_time.h"
#include "platform/dos_file.h"
#include "tests/acquisition/intake_fixture.h"
#include "tests/support/file_clock.h"

namespace rz {
namespace {

// Files may grow to limit bytes while it lives (writes beyond fail as on a full disk).
class FileSizeLimit {
  public:
    // Only the soft limit is lowered, so the destructor can raise it again without special rights.
    // SIGXFSZ has to be ignored, because by default it ends the process; ignored, the write simply
    // fails. The limit holds for the whole process, so keep the object's scope small.
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit goes back before the signal handler, so there is no moment in which a long write
    // could end the process.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(IntakeTest, RecordsOfTheLogFileGoToTheEndOfTheChargeFile) {
    folder.write("A.GEB", records({entry("1"), entry("2")}));
    folder.write("X.LOG", records({entry("3"), entry("4"), entry("5")}));
    store.chargeFileName = "A.GEB";

    // The fourth argument turns on the progress lines and the pause; with false the intake runs
    // quietly.
    takeLogFile(h.ui, intake, store, true, chooser());

    EXPECT_EQ(folder.read("A.GEB"),
              records({entry("1"), entry("2"), entry("3"), entry("4"), entry("5")}));
    EXPECT_FALSE(folder.exists("X.LOG"));
    EXPECT_EQ(store.newCount, 3);
    EXPECT_EQ(intake.logFileName, "X.LOG");
    EXPECT_EQ(screenText(h.ui, 1, 4),
              "Übernehme neue Gebührendaten.\n"
              "3 Einträge aus dem Log-File in A.GEB übernommen.\n"
              "\n"
              "\n");
    EXPECT_EQ(h.backend.beeps().size(), 1u);
    EXPECT_EQ(h.backend.elapsedMs(), 500);         // the pause after more than one record
    EXPECT_EQ(asked, std::vector<std::string>{});  // the one log file is taken without a choice
}

// The records must not be decoded and encoded again on the way, because that could lose the
// unknown byte and the bytes behind the end of the number.
TEST_F(IntakeTest, RecordsAreCopiedByteForByte) {
    std::string foreign = records({entry("1")});
    foreign[3] = '\x7F';  // a byte no writer of ours sets
    foreign[30] = '\0';   // a number ending early ...
    foreign[31] = 'x';    // ... with bytes behind its end
    folder.write("X.LOG", foreign);
    store.chargeFileName = "A.GEB";
    takeLogFile(h.ui, intake, store, false, chooser());
    EXPECT_EQ(folder.read("A.GEB"), foreign);
}

TEST_F(IntakeTest, WithoutLogFileNothingHappens) {
    folder.write("A.GEB", records({entry("1")}));
    store.chargeFileName = "A.GEB";
    takeLogFile(h.ui, intake, store, true, chooser());
    EXPECT_EQ(folder.read("A.GEB"), records({entry("1")}));
    EXPECT_EQ(store.newCount, 0);
    EXPECT_EQ(screenText(h.ui, 1, 2), "Keine neuen Gebührendaten gefunden.\n\n");
    EXPECT_TRUE(h.backend.beeps().empty());
}

// Two records would cause the 500 ms pause if messages were on. The beep comes in the quiet mode
// as well.
TEST_F(IntakeTest, QuietIntakeWritesNothingAndDoesNotPause) {
    folder.write("X.LOG", records({entry("3"), entry("4")}));
    store.chargeFileName = "A.GEB";
    takeLogFile(h.ui, intake, store, false, chooser());
    EXPECT_EQ(folder.read("A.GEB"), records({entry("3"), entry("4")}));
    EXPECT_EQ(screenText(h.ui, 1, 1), "\n");
    EXPECT_EQ(h.backend.elapsedMs(), 0);
    EXPECT_EQ(h.backend.beeps().size(), 1u);
}

// An empty log counts as taken: it is deleted and reported with 0 entries, and there is no pause.
TEST_F(IntakeTest, EmptyLogFileIsDeletedAndReportsNoEntries) {
    folder.write("A.GEB", "");
    folder.write("LEER.LOG", "");
    store.chargeFileName = "A.GEB";
    takeLogFile(h.ui, intake, store, true, chooser());
    EXPECT_FALSE(folder.exists("LEER.LOG"));
    EXPECT_EQ(folder.read("A.GEB"), "");
    EXPECT_EQ(screenRow(h.ui, 2), "0 Einträge aus dem Log-File in A.GEB übernommen.");
    EXPECT_EQ(h.backend.elapsedMs(), 0);
}

// With no current charge file the chooser is asked for *.GEB. It finds none, so EURACOM.GEB is
// created and becomes the current file.
TEST_F(IntakeTest, WithoutAnyChargeFileEuracomGebIsCreated) {
    folder.write("X.LOG", records({entry("3")}));
    takeLogFile(h.ui, intake, store, true, chooser());
    EXPECT_EQ(store.chargeFileName, "EURACOM.GEB");
    EXPECT_EQ(folder.read("EURACOM.GEB"), records({entry("3")}));
    EXPECT_EQ(asked, (std::vector<std::string>{"*.GEB"}));
    EXPECT_EQ(screenRow(h.ui, 2), "1 Einträge aus dem Log-File in EURACOM.GEB übernommen.");
}

// The search ignores the case of the name. The store keeps the name as it is on disk, while the
// message shows it in capitals.
TEST_F(IntakeTest, WithoutCurrentChargeFileTheChosenOneIsTaken) {
    folder.write("monat.geb", records({entry("1")}));
    folder.write("X.LOG", records({entry("3")}));
    takeLogFile(h.ui, intake, store, true, chooser());
    EXPECT_EQ(store.chargeFileName, "monat.geb");
    EXPECT_EQ(folder.read("monat.geb"), records({entry("1"), entry("3")}));
    EXPECT_EQ(screenRow(h.ui, 2), "1 Einträge aus dem Log-File in MONAT.GEB übernommen.");
}

TEST_F(IntakeTest, CancelledChoiceOfTheChargeFileTakesNothing) {
    folder.write("A.GEB", records({entry("1")}));
    folder.write("B.GEB", records({entry("2")}));
    folder.write("X.LOG", records({entry("3")}));
    // The chooser answers ESC in place of a file name. This must not be treated like "no file
    // found": nothing is created, and the log stays for a later intake.
    chooserAnswers["*.GEB"] = "\x1b";
    takeLogFile(h.ui, intake, store, true, chooser());
    EXPECT_TRUE(store.chargeFileName.empty());
    EXPECT_EQ(folder.read("X.LOG"), records({entry("3")}));
    EXPECT_EQ(folder.read("A.GEB"), records({entry("1")}));
    EXPECT_EQ(folder.read("B.GEB"), records({entry("2")}));
    EXPECT_FALSE(folder.exists("EURACOM.GEB"));
    EXPECT_EQ(store.newCount, 0);
}

TEST_F(IntakeTest, LogFileThatCannotBeOpenedIsReported) {
    folder.write("A.GEB", records({entry("1")}));
    store.chargeFileName = "A.GEB";
    h.backend.inspect([&] {
        EXPECT_TRUE(
            findOnScreen(h.ui, cp437ToUtf8(dosErrorText(IO_FILE_NOT_FOUND, "\x1b"))).found());
    });
    h.backend.type("\r");
    // The last argument names the log file directly. The ESC string is treated as a name like any
    // other, so opening it fails with "file not found".
    takeLogFile(h.ui, intake, store, true, chooser(), "\x1b");  // the chooser's ESC
    EXPECT_EQ(folder.read("A.GEB"), records({entry("1")}));
    // An empty queue proves that the window appeared. Had it not, the check inside inspect would
    // never have run and the test would pass unnoticed.
    EXPECT_EQ(h.backend.pendingEvents(), 0);
}

// One stray byte follows the whole record. The whole record is kept and counted, the rest is
// reported as a read error, and the log is deleted all the same.
TEST_F(IntakeTest, DamagedLastRecordIsReportedAndTheLogFileDeleted) {
    folder.write("A.GEB", "");
    folder.write("X.LOG", records({entry("3")}) + "A");
    store.chargeFileName = "A.GEB";
    h.backend.inspect([&] {
        EXPECT_TRUE(
            findOnScreen(h.ui, cp437ToUtf8(dosErrorText(IO_DISK_READ_ERROR, "X.LOG"))).found());
    });
    h.backend.type("\r");
    takeLogFile(h.ui, intake, store, true, chooser());
    EXPECT_EQ(h.backend.pendingEvents(), 0);
    EXPECT_EQ(folder.read("A.GEB"), records({entry("3")}));
    EXPECT_FALSE(folder.exists("X.LOG"));
    EXPECT_EQ(store.newCount, 1);
}

TEST_F(IntakeTest, WriteErrorLeavesNoDuplicateWhenTheLogIsTakenAgain) {
    const std::string before = records({entry("1"), entry("2")});
    const std::string log = records({entry("3"), entry("4"), entry("5")});
    folder.write("A.GEB", before);
    folder.write("X.LOG", log);
    store.chargeFileName = "A.GEB";
    h.backend.inspect([&] {
        EXPECT_TRUE(
            findOnScreen(h.ui, cp437ToUtf8(dosErrorText(IO_DISK_WRITE_ERROR, "A.GEB"))).found());
    });
    h.backend.type("\r");
    {
        // Room for the first record and part of the second.
        FileSizeLimit limit(before.size() + CHARGE_RECORD_SIZE + 20);
        // The first new record fits and the second breaks off after 20 bytes. The charge file must
        // then be cut back to its old length, including the record that was written whole;
        // otherwise taking the log again would enter that record twice.
        takeLogFile(h.ui, intake, store, true, chooser());
    }
    EXPECT_EQ(h.backend.pendingEvents(), 0);
    EXPECT_EQ(folder.read("A.GEB"), before);
    EXPECT_EQ(folder.read("X.LOG"), log);
    EXPECT_EQ(store.newCount, 0);
    EXPECT_FALSE(findOnScreen(h.ui, "übernommen").found());

    // The limit has ended with the block above, so the same log now goes in completely and its
    // three records are counted once.
    takeLogFile(h.ui, intake, store, true, chooser());
    EXPECT_EQ(folder.read("A.GEB"), before + log);
    EXPECT_FALSE(folder.exists("X.LOG"));
    EXPECT_EQ(store.newCount, 3);
}

// Appending starts behind the last whole record. Behind the two stray bytes, every later record
// would be read two bytes out of place.
TEST_F(IntakeTest, IncompleteLastRecordOfTheChargeFileIsOverwritten) {
    folder.write("A.GEB", records({entry("1")}) + "AG");
    folder.write("X.LOG", records({entry("3")}));
    store.chargeFileName = "A.GEB";
    takeLogFile(h.ui, intake, store, false, chooser());
    EXPECT_EQ(folder.read("A.GEB"), records({entry("1"), entry("3")}));
}

// A log file another program may still be writing is taken once it has been quiet for more
// than two seconds by the program's clock; the intake waits for that.
TEST_F(IntakeTest, LogFileOfAnotherProgramIsTakenWhenItIsMoreThanTwoSecondsOld) {
    // A file has to be at least 3 full seconds old, so the wait is 3 minus its age: 0 gives 3000
    // ms, 2 gives 1000 ms, and a stamp 2 seconds ahead of the clock gives 5000 ms. A stamp a
    // minute ahead is not waited for. RIREZOR.LOG is ready at once, in capitals or small letters.
    struct Case {
        const char* name;
        int secondsSinceChange;
        bool readyNow;
        int waitedMs;
    };
    const Case cases[] = {
        {"EURACOM.LOG", 0, false, 3000},  {"EURACOM.LOG", 2, false, 1000},
        {"EURACOM.LOG", -2, false, 5000}, {"EURACOM.LOG", 3, true, 0},
        {"EURACOM.LOG", -60, true, 0},    {"RIREZOR.LOG", 0, true, 0},
        {"rirezor.log", 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.secondsSinceChange));
        TempFolder dir;
        CurrentFolder inside(dir.root());
        dir.write(c.name, records({entry("3")}));
        HeadlessUi ui;
        // The program's clock is set relative to the stamp the file really has, so the result does
        // not depend on how long the test takes.
        ui.backend.setStartTime(
            localDateTime(findFiles(c.name).front().modified + c.secondsSinceChange));
        UiWaiter waiter(ui.ui);
        // This call only asks and lets no time pass; the elapsed time checked below therefore
        // belongs to takeLogFile alone.
        EXPECT_EQ(logFileReady(waiter, c.name), c.readyNow);

        EntryStore fresh;
        fresh.chargeFileName = "A.GEB";
        LogIntakeState state;
        takeLogFile(ui.ui, state, fresh, true, chooser());
        EXPECT_FALSE(dir.exists(c.name));
        EXPECT_EQ(fresh.newCount, 1);
        EXPECT_EQ(ui.backend.elapsedMs(), c.waitedMs);
        EXPECT_EQ(screenText(ui.ui, 1, 2),
                  "Übernehme neue Gebührendaten.\n"
                  "1 Einträge aus dem Log-File in A.GEB übernommen.\n");
    }
}

// The writer of the log file: at every pause of the program it adds a record.
struct WriterAtWork : HeadlessBackend {
    // The base class moves the clock on first, then the file is stamped with the new time, so its
    // age is 0 at each check and it never becomes quiet. The stamp is set after closing, because
    // writing leaves the time of the real system clock on the file.
    void sleepMs(int ms) override {
        HeadlessBackend::sleepMs(ms);
        DosFile log;
        ASSERT_EQ(log.open("EURACOM.LOG", OpenMode::Append), IO_OK);
        ASSERT_EQ(log.write(records({entry("9")})), IO_OK);
        log.close();
        setModifiedAt("EURACOM.LOG", now());
        ++writes;
    }
    // Counts the added records, from which the test works out the expected size of the log.
    int writes = 0;
};

TEST_F(IntakeTest, ALogFileStillGrowingAfterTheLongestWaitIsReportedAndLeft) {
    folder.write("A.GEB", records({entry("1")}));
    folder.write("EURACOM.LOG", records({entry("3")}));
    WriterAtWork writer;
    writer.setStartTime(localDateTime(findFiles("EURACOM.LOG").front().modified));
    // A Ui of its own, since the pauses must reach the writer and not the fixture's backend.
    Ui ui{writer};
    std::vector<std::string> shown;
    writer.inspect([&] { shown = {screenRow(ui, 11), screenRow(ui, 12)}; });
    writer.type(" ");
    store.chargeFileName = "A.GEB";

    takeLogFile(ui, intake, store, true, chooser());

    // The waiting ends exactly at the limit. After that the log is neither read nor deleted, so it
    // holds its first record plus one for each pause.
    EXPECT_EQ(writer.elapsedMs(), LOG_SETTLE_LIMIT_SECONDS * 1000);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find("[40] Log-File wird noch geschrieben, nicht übernommen:"),
              std::string::npos)
        << shown[0];
    EXPECT_NE(shown[1].find("EURACOM.LOG"), std::string::npos) << shown[1];
    EXPECT_EQ(store.newCount, 0);
    EXPECT_EQ(folder.read("A.GEB"), records({entry("1")}));
    EXPECT_EQ(folder.read("EURACOM.LOG").size(), (1u + writer.writes) * CHARGE_RECORD_SIZE);
    EXPECT_EQ(writer.pendingEvents(), 0);
}

TEST_F(IntakeTest, ReceivedEntriesAreAppendedAndFlushedOneByOne) {
    folder.write("RIREZOR.LOG", records({entry("1")}) + "A");  // a damaged tail goes
    // Any value other than 0 will do. Appending resets it to 0, which makes the next poll due at
    // once.
    intake.nextPollTime = 1234;
    appendToReceiveLog(reporter, intake, entry("2"));
    EXPECT_EQ(intake.nextPollTime, 0u);
    appendToReceiveLog(reporter, intake, entry("3"));
    EXPECT_EQ(folder.read("RIREZOR.LOG"), records({entry("1"), entry("2"), entry("3")}));
    EXPECT_TRUE(intake.pendingEntries.empty());
}

TEST_F(IntakeTest, ReceiveLogIsCreatedWhenMissing) {
    appendToReceiveLog(reporter, intake, entry("2"));
    EXPECT_EQ(folder.read("RIREZOR.LOG"), records({entry("2")}));
}

TEST_F(IntakeTest, EntriesThatCannotBeWrittenWaitAndGoOutFirstInOrder) {
    folder.write("RIREZOR.LOG", records({entry("1")}));
    ASSERT_EQ(setReadOnly("RIREZOR.LOG", true), IO_OK);
    // One look and one key for each of the two failing appends below, as each of them opens its
    // own window.
    for (int i = 0; i < 2; ++i) {
        h.backend.inspect([&] {
            EXPECT_TRUE(
                findOnScreen(h.ui, cp437ToUtf8(dosErrorText(IO_ACCESS_DENIED, "RIREZOR.LOG")))
                    .found());
        });
        h.backend.type("\r");
    }
    intake.nextPollTime = 99;
    appendToReceiveLog(reporter, intake, entry("2"));
    EXPECT_EQ(intake.nextPollTime, 0u);  // the next poll tries again
    appendToReceiveLog(reporter, intake, entry("3"));
    EXPECT_EQ(h.backend.pendingEvents(), 0);
    // The second append finds entry 2 still waiting and must queue entry 3 behind it, so that the
    // log keeps the order of arrival.
    EXPECT_EQ(intake.pendingEntries, (std::vector<ChargeEntry>{entry("2"), entry("3")}));
    EXPECT_EQ(folder.read("RIREZOR.LOG"), records({entry("1")}));

    EXPECT_FALSE(writePendingEntries(reporter, intake, false));  // quietly: no window, no key
    EXPECT_EQ(intake.pendingEntries.size(), 2u);

    ASSERT_EQ(setReadOnly("RIREZOR.LOG", false), IO_OK);
    // Once the file can be written again, one append writes the two waiting entries first and then
    // the new one.
    appendToReceiveLog(reporter, intake, entry("4"));
    EXPECT_EQ(folder.read("RIREZOR.LOG"),
              records({entry("1"), entry("2"), entry("3"), entry("4")}));
    EXPECT_TRUE(intake.pendingEntries.empty());
}

TEST_F(IntakeTest, DiskFullKeepsTheUnwrittenEntriesAndNoPartOfThem) {
    h.backend.type("\r");
    {
        // Room for one record and 10 bytes of the second. Those 10 bytes must be removed again, so
        // the file ends on a whole record and entry 2 can later be written in full.
        FileSizeLimit limit(CHARGE_RECORD_SIZE + 10);
        appendToReceiveLog(reporter, intake, entry("1"));
        appendToReceiveLog(reporter, intake, entry("2"));  // shown with the DOS-error window
    }
    EXPECT_EQ(h.backend.pendingEvents(), 0);
    EXPECT_EQ(folder.read("RIREZOR.LOG"), records({entry("1")}));
    EXPECT_EQ(intake.pendingEntries, (std::vector<ChargeEntry>{entry("2")}));
    // Outside the block the limit is lifted, and the quiet call writes the waiting entry and
    // returns true.
    EXPECT_TRUE(writePendingEntries(reporter, intake, false));
    EXPECT_EQ(folder.read("RIREZOR.LOG"), records({entry("1"), entry("2")}));
}

}  // namespace
}  // namespace rz
