/*
 * Checks how new charge entries get from a log file into the charge file and the loaded store, and
 * when such an intake is due. takeNewData() writes out entries still pending from reception, moves
 * the log file's entries to the end of the charge file, removes the log and then loads the store,
 * calling the hooks on the way. The files are real ones in a temporary folder, while screen and
 * clock belong to the headless UI. newDataPollDue() is tested apart from this, on times and
 * receive modes alone.
 */
#include "app/new_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/date_time.h"
#include "tests/acquisition/intake_fixture.h"

namespace rz {
namespace {

// The hooks capture the test object and write to its members, so they may be used only while it
// lives.
class TakeNewDataTest : public IntakeTest {
  protected:
    EntryStoreHooks hooks() {
        EntryStoreHooks result;
        result.chooseFile = chooser();
        // Runs while the store is loaded, so the progress window is still open.
        result.buildDirectoryIndex = [this](EntryStore&) { windowText = screenText(h.ui, 7, 21); };
        result.rebuildView = [this](EntryStore&) { ++rebuilds; };
        return result;
    }

    SubscriberTable subscribers;
    std::string windowText;
    int rebuilds = 0;
};

TEST_F(TakeNewDataTest, TakesTheLogFileAndShowsTheNewEntries) {
    folder.write("A.GEB", records({entry("1"), entry("2")}));
    folder.write("X.LOG", records({entry("3"), entry("4"), entry("5")}));
    store.chargeFileName = "A.GEB";
    const std::string screenBefore = screenText(h.ui);

    // Just the file name is set beforehand. The two old entries come into the store because the
    // whole charge file is read after the intake, which gives 2 + 3 = 5.
    EXPECT_EQ(takeNewData(h.ui, intake, store, subscribers, true, hooks(), false), NewData::Taken);

    EXPECT_EQ(store.totalCount(), 5);
    EXPECT_EQ(store.newCount, 3);
    // Entries count from 0 in file order: 0 and 1 were there before, 2 to 4 came from the log. The
    // checks at 1 and 2 pin the border between old and new.
    EXPECT_EQ(store.entries[1].markState, MarkState::Normal);
    EXPECT_EQ(store.entries[2].markState, MarkState::New);
    EXPECT_EQ(store.entries[4].markState, MarkState::New);
    EXPECT_EQ(store.entries[4].record, entry("5"));
    EXPECT_EQ(rebuilds, 1);
    EXPECT_FALSE(folder.exists("X.LOG"));
    EXPECT_EQ(asked, std::vector<std::string>{});  // the one log file needs no chooser
    EXPECT_EQ(screenText(h.ui), screenBefore);              // the window is closed again
    EXPECT_EQ(windowText,
              "       ╔════════════════════════╡ Neue Daten ╞═════════════════════════╗\n"
              "       ║                                                               ║\n"
              "       ║ Übernehme neue Gebührendaten.                                 ║\n"
              "       ║ 3 Einträge aus dem Log-File in A.GEB übernommen.              ║\n"
              "       ║                                                               ║\n"
              "       ║ Lese Einträge aus A.GEB                                       ║\n"
              "       ║ 5 Einträge gelesen ( 0.4% Speicherbelegung).                  ║\n"
              "       ║                                                               ║\n"
              "       ║                                                               ║\n"
              "       ║                                                               ║\n"
              "       ║                                                               ║\n"
              "       ║                                                               ║\n"
              "       ║                                                               ║\n"
              "       ║                                                               ║\n"
              "       ╚═══════════════════════════════════════════════════════════════╝\n");
}

TEST_F(TakeNewDataTest, WithoutLogFileNothingIsDoneAndFalseReturned) {
    folder.write("A.GEB", records({entry("1")}));
    store.chargeFileName = "A.GEB";
    const std::string screenBefore = screenText(h.ui);
    // With no log file the charge file is not even read, so its one entry is missing from the
    // count and the view is not rebuilt.
    EXPECT_EQ(takeNewData(h.ui, intake, store, subscribers, true, hooks(), false), NewData::None);
    EXPECT_EQ(store.totalCount(), 0);  // not loaded
    EXPECT_EQ(rebuilds, 0);
    EXPECT_EQ(screenText(h.ui), screenBefore);
}

// A poll by the clock (TSR mode) comes again soon and leaves a log file that may still be
// written; without one the same file is waited for and taken now.
TEST_F(TakeNewDataTest, AYoungLogFileWaitsForTheNextPollOnlyWhenOneComes) {
    for (const bool pollsByClock : {true, false}) {
        SCOPED_TRACE(pollsByClock);
        // Each round needs its own folder, UI and store, because taking the data removes the log
        // file and moves the clock.
        TempFolder dir;
        CurrentFolder here(dir.root());
        dir.write("A.GEB", records({entry("1")}));
        dir.write("X.LOG", records({entry("3")}));
        HeadlessUi ui;
        // The clock starts at the moment the log file was last written, so the file has an age of
        // zero in both rounds.
        ui.backend.setStartTime(localDateTime(findFiles("X.LOG").front().modified));
        EntryStore fresh;
        fresh.chargeFileName = "A.GEB";
        // With polls by the clock the call returns at once and leaves everything as it was.
        // Without them it waits three seconds on the backend's clock, then takes the one logged
        // entry, which makes two with the old one.
        EXPECT_EQ(takeNewData(ui.ui, intake, fresh, subscribers, false, hooks(), pollsByClock),
                  pollsByClock ? NewData::None : NewData::Taken);
        EXPECT_EQ(dir.exists("X.LOG"), pollsByClock);
        EXPECT_EQ(fresh.totalCount(), pollsByClock ? 0 : 2);
        EXPECT_EQ(ui.backend.elapsedMs(), pollsByClock ? 0 : 3000);
    }
}

TEST_F(TakeNewDataTest, PendingReceivedEntriesGoOutBeforeTheIntake) {
    folder.write("A.GEB", "");
    store.chargeFileName = "A.GEB";
    intake.pendingEntries = {entry("7"), entry("8")};
    // The folder holds no log file, yet data are taken: the pending entries go out first, and the
    // intake of the same call picks them up. In the other order they would have to wait for a
    // later call.
    EXPECT_EQ(takeNewData(h.ui, intake, store, subscribers, false, hooks(), false), NewData::Taken);
    EXPECT_TRUE(intake.pendingEntries.empty());
    EXPECT_FALSE(folder.exists("RIREZOR.LOG"));
    EXPECT_EQ(folder.read("A.GEB"), records({entry("7"), entry("8")}));
    EXPECT_EQ(store.totalCount(), 2);
    // The charge file was empty, so both entries in it count as new.
    EXPECT_EQ(store.newCount, 2);
    EXPECT_EQ(screenText(h.ui, 1, 1), "\n");  // quiet
}

// A next poll time of 0 makes the poll due in any of the modes listed. Otherwise it is due only in
// mode 0, when the time has passed 510 or lies more than ten seconds before it: 511 and 499 are
// due, 510 and 500 are not. A clock set back thus cannot hold up polling for long.
TEST_F(TakeNewDataTest, PollIsDueAtOnceAfterAReceivedEntryAndEveryTenSecondsInTsrMode) {
    struct Case {
        std::uint8_t receiveMode;
        std::uint32_t nextPollTime, now;
        bool due;
        std::uint32_t nextAfter;
    };
    const Case cases[] = {
        {0, 0, 500, true, 510},  // a receive path asked for it
        {1, 0, 500, true, 510},     {5, 0, 500, true, 510},
        {0, 510, 505, false, 510},                             // TSR: waiting for the interval
        {0, 510, 510, false, 510},  {0, 510, 511, true, 521},  // TSR: past the time
        {1, 510, 600, false, 510},   // COM port: only after received entries
        {5, 510, 600, false, 510},   // offline: never while running
        {0, 31535995, 3, true, 13},  // the clock restarted at the turn of the year
        {0, 510, 500, false, 510},   // at the time of the last poll: waiting
        {0, 510, 499, true, 509},    // before the last poll: the clock went back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.receiveMode) + " " + std::to_string(c.nextPollTime) + " " +
                     std::to_string(c.now));
        LogIntakeState state;
        state.nextPollTime = c.nextPollTime;
        // The question changes the state: a yes moves the next poll to ten seconds after now, 511
        // giving 521, while a no leaves it alone. A second call at the same time would therefore
        // answer no.
        EXPECT_EQ(newDataPollDue(state, c.now, c.receiveMode), c.due);
        EXPECT_EQ(state.nextPollTime, c.nextAfter);
    }
}

}  // namespace
}  // namespace rz
