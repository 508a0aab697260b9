// The intake killed at every step: after a restart every record of the log file is in the
// charge file exactly once, and nothing that the killed run left behind confuses a later one.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "acquisition/log_intake.h"
#include "app/new_data.h"
#include "base/error_texts.h"
#include "charges/entry_store.h"
#include "charges/subscriber_table.h"
#include "tests/reliability/reliability_fixture.h"
#include "ui/file_chooser.h"

namespace rz {
namespace {

const std::vector<ChargeEntry> BEFORE = {callOf(2, 3, 98, "0301111"), callOf(3, 3, 98, "0302222")};
const std::vector<ChargeEntry> LOG = {callOf(4, 3, 98, "0303333"), callOf(5, 3, 98, "0304444"),
                                      callOf(6, 3, 98, "0305555")};
const std::vector<ChargeEntry> LATER = {callOf(7, 3, 98, "0306666")};

std::vector<ChargeEntry> joined(std::vector<ChargeEntry> a, const std::vector<ChargeEntry>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string journalOf(int64_t chargeLength, const std::string& charge, const std::string& log) {
    using namespace std::string_literals;
    return "RIREZOR-Journal\0"s + std::to_string(chargeLength) + '\0' + charge + '\0' + log + '\0';
}

// One poll of the main loop that finds new data: takeNewData with the program's file chooser.
// Any window that waits for a key ends it with ScriptRunDry. The number of entries loaded.
int takeNewLogFile(const std::string& chargeFile, WindowWatch* watch = nullptr) {
    HeadlessUi own;
    Ui& ui = watch ? *watch->ui : own.ui;
    LogIntakeState intake;
    EntryStore store;
    store.chargeFileName = chargeFile;
    SubscriberTable subscribers;
    EntryStoreHooks hooks;
    hooks.chooseFile = [&ui](std::string_view mask, std::uint8_t attributes) {
        return chooseFile(ui, mask, attributes);
    };
    (void)takeNewData(ui, intake, store, subscribers, true, hooks, false);
    return store.totalCount();
}

struct IntakeCase {
    const char* what;
    std::string chargeFile;  // current when the intake starts; empty: none yet
    std::string logFile;
    std::string target;  // the charge file that takes the records
};

const IntakeCase CASES[] = {
    {"the receive log into the current file", "A.GEB", "RIREZOR.LOG", "A.GEB"},
    {"a converted log without any charge file", "", "MAI.LOG", "EURACOM.GEB"},
};

// One run of a case in a folder of its own, made the current one.
struct IntakeRun {
    explicit IntakeRun(const IntakeCase& c) : c(c) {
        if (!c.chargeFile.empty()) folder.write(c.chargeFile, recordsOf(BEFORE));
        folder.write(c.logFile, recordsOf(LOG));
    }
    std::vector<ChargeEntry> before() const {
        return c.chargeFile.empty() ? std::vector<ChargeEntry>{} : BEFORE;
    }

    // What a killed run leaves: nothing that the patterns of charge and log files take.
    void expectNoStrayMatches() const {
        for (const FoundFile& file : findFiles("*.GEB")) EXPECT_EQ(file.name, c.target);
        for (const FoundFile& file : findFiles("*.LOG")) EXPECT_EQ(file.name, c.logFile);
    }

    // The restart takes the log file once; a new log file of the same name later is taken as
    // well, and then the folder holds the charge file alone.
    void expectRestartTakesEverythingOnce() const {
        takeNewLogFile(c.chargeFile);
        EXPECT_EQ(folder.read(c.target), recordsOf(joined(before(), LOG)));
        EXPECT_FALSE(folder.exists(c.logFile));

        folder.write(c.logFile, recordsOf(LATER));
        takeNewLogFile(c.chargeFile);
        EXPECT_EQ(snapshot(folder),
                  (FolderSnapshot{{c.target, recordsOf(joined(joined(before(), LOG), LATER))}}));
    }

    const IntakeCase& c;
    TempFolder folder;
    CurrentFolder inside{folder.root()};
};

std::string actionText(FaultAction action) {
    switch (action) {
        case FaultAction::KillBefore:
            return "before";
        case FaultAction::KillDuring:
            return "during";
        case FaultAction::KillAfter:
            return "after";
        case FaultAction::Fail:
            break;
    }
    return "failing";
}

TEST(IntakeCrash, KilledAtAnyStepTheRestartTakesEveryRecordExactlyOnce) {
    for (const IntakeCase& c : CASES) {
        for (const FaultAction action :
             {FaultAction::KillBefore, FaultAction::KillDuring, FaultAction::KillAfter}) {
            int kills = 0;
            for (int64_t n = 1; !::testing::Test::HasFailure(); ++n) {
                SCOPED_TRACE(std::string(c.what) + ", killed " + actionText(action) +
                             " operation " + std::to_string(n));
                IntakeRun run(c);
                const ChildEnd end =
                    runInChild(killAt(n, action), [&] { takeNewLogFile(c.chargeFile); });
                if (end == ChildEnd::Completed) break;
                ASSERT_EQ(end, ChildEnd::Killed);
                ++kills;
                run.expectNoStrayMatches();
                run.expectRestartTakesEverythingOnce();
            }
            // The journal, every record, the flush and the deletion of the log file were hit.
            EXPECT_GE(kills, static_cast<int>(LOG.size()) + 4) << c.what;
        }
    }
}

TEST(IntakeCrash, KilledAgainWhileItRecoversTheNextRestartStillTakesEveryRecordOnce) {
    const IntakeCase& c = CASES[0];
    int kills = 0;
    for (int64_t n = 1; !::testing::Test::HasFailure(); ++n) {
        bool completed = false;
        for (int64_t m = 1; !::testing::Test::HasFailure(); ++m) {
            SCOPED_TRACE("killed during operation " + std::to_string(n) + ", then during " +
                         std::to_string(m));
            IntakeRun run(c);
            const auto intake = [&] { takeNewLogFile(c.chargeFile); };
            if (runInChild(killAt(n, FaultAction::KillDuring), intake) == ChildEnd::Completed) {
                completed = true;
                break;
            }
            const ChildEnd second = runInChild(killAt(m, FaultAction::KillDuring), intake);
            if (second == ChildEnd::Completed) break;
            ASSERT_EQ(second, ChildEnd::Killed);
            ++kills;
            run.expectNoStrayMatches();
            run.expectRestartTakesEverythingOnce();
        }
        if (completed) break;
    }
    EXPECT_GE(kills, 30);
}

TEST(IntakeJournal, IsOnDiskWholeBeforeTheFirstRecordIsAppended) {
    const IntakeCase& c = CASES[0];
    IntakeRun run(c);
    FileFaults faults = killAt(1, FaultAction::KillAfter);
    faults.operations = FILE_RENAME;  // the first rename puts the journal in place
    ASSERT_EQ(runInChild(faults, [&] { takeNewLogFile(c.chargeFile); }), ChildEnd::Killed);
    EXPECT_EQ(snapshot(run.folder),
              (FolderSnapshot{{"A.GEB", recordsOf(BEFORE)},
                              {"RIREZOR.JNL", journalOf(92, "A.GEB", "RIREZOR.LOG")},
                              {"RIREZOR.LOG", recordsOf(LOG)}}));
}

TEST(IntakeJournal, WhatAnIntakeThatWasCutOffLeftIsSettledBeforeTheNextLogFile) {
    const std::string before = recordsOf(BEFORE);
    const std::string taken = recordsOf(joined(BEFORE, LOG));
    struct Case {
        const char* what;
        FolderSnapshot files;
        std::string chargeAfter;
    };
    const Case cases[] = {
        {"a journal and its log file: the torn append goes, the log file is taken once",
         {{"A.GEB", taken.substr(0, before.size() + 70)},
          {"RIREZOR.JNL", journalOf(92, "A.GEB", "RIREZOR.LOG")},
          {"RIREZOR.LOG", recordsOf(LOG)}},
         taken},
        {"a journal whose log file someone else removed: what was appended stays",
         {{"A.GEB", taken},
          {"RIREZOR.JNL", journalOf(92, "A.GEB", "MAI.LOG")},
          {"RIREZOR.LOG", recordsOf(LATER)}},
         taken + recordsOf(LATER)},
        {"the finished intake's log file in the journal's place, a new log of the same name",
         {{"A.GEB", taken}, {"RIREZOR.JNL", recordsOf(LOG)}, {"RIREZOR.LOG", recordsOf(LATER)}},
         taken + recordsOf(LATER)},
        {"a journal cut short while it was written",
         {{"A.GEB", before},
          {"RIREZOR.JNL", journalOf(92, "A.GEB", "RIREZOR.LOG").substr(0, 20)},
          {"RIREZOR.LOG", recordsOf(LOG)}},
         taken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        CurrentFolder inside(folder.root());
        for (const auto& [name, content] : c.files) folder.write(name, content);
        takeNewLogFile("A.GEB");
        EXPECT_EQ(snapshot(folder), (FolderSnapshot{{"A.GEB", c.chargeAfter}}));
    }
}

TEST(IntakeJournal, AJournalThatCannotBeReadIsShownAndNothingIsTaken) {
    TempFolder folder;
    CurrentFolder inside(folder.root());
    folder.write("A.GEB", recordsOf(BEFORE));
    folder.write("RIREZOR.LOG", recordsOf(LOG));
    ASSERT_EQ(::mkdir(folder.path("RIREZOR.JNL").c_str(), 0755), 0);
    HeadlessUi h;
    WindowWatch watch(h);
    watch.closeWindows(1);
    EXPECT_EQ(takeNewLogFile("A.GEB", &watch), 2);
    EXPECT_EQ(watch.errors, (std::vector<WindowWatch::Shown>{
                                {"RIREZOR.JNL", cp437ToUtf8(dosErrorText(IO_ACCESS_DENIED, ""))}}));
    EXPECT_EQ(folder.read("A.GEB"), recordsOf(BEFORE));
    EXPECT_EQ(folder.read("RIREZOR.LOG"), recordsOf(LOG));
}

}  // namespace
}  // namespace rz
