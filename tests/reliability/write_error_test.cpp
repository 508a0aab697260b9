// Every writer with one of its disk operations failing, for each operation in turn: the DOS
// error is shown under the file's name, every file is its old or its new content, and the same
// action taken again once writing works ends exactly where a run without the error ends.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "acquisition/log_intake.h"
#include "app/charge_split.h"
#include "app/configuration.h"
#include "app/new_data.h"
#include "app/program.h"
#include "app/quit_menu.h"
#include "base/error_texts.h"
#include "charges/charge_file.h"
#include "charges/cost_settings.h"
#include "charges/entry_store.h"
#include "charges/filter_bounds.h"
#include "config/config_file.h"
#include "config/config_record.h"
#include "directory/directory_save_window.h"
#include "directory/speed_dial_file.h"
#include "reports/charge_export.h"
#include "reports/printer_output.h"
#include "tests/reliability/reliability_fixture.h"
#include "ui/file_chooser.h"
#include "ui/mouse_layer.h"
#include "ui/os_detection.h"
#include "ui/ui_reporter.h"
#include "ui/window.h"

namespace rz {
namespace {

// The dates sit on both sides of 1.3.98, the cut-off of the delete-before-date case: 27.2.98 lies
// before it, 2.3.98 and 4.4.98 after it.
const ChargeEntry FEB = callOf(27, 2, 98, "0301111");
const ChargeEntry MAR = callOf(2, 3, 98, "0302222");
const ChargeEntry APR = callOf(4, 4, 98, "0303333");
const ChargeEntry DOOMED = callOf(5, 4, 98, "0309999");

// What the program keeps in memory from one try of an action to the next.
struct Memory {
    EntryStore store;
    SubscriberTable subscribers;
    LogIntakeState intake;
    ConfigState config;
    FilterSettings filters;
    SubscriberGroups groups;
    CostSettings costs;
    SpeedDialDirectory directory;
    PrinterOutput printer;

    // Gives each writer something to work on without reading a configuration file. Port 3 with a
    // file name as its device sends print jobs to RIREZOR.PRN, where a snapshot can see them.
    Memory() {
        store.chargeFileName = "A.GEB";
        config.record = defaultConfigRecord();
        config.record.printerPort = 3;
        config.printerDevice = "RIREZOR.PRN";
        directory.entries.assign(401, {});
        // The length 5 takes in the terminating zero byte after the four letters, so the stored
        // name is "Chef" plus a NUL.
        directory.entries[1] = {"0301234", std::string("Chef", 5)};
        directory.directoryParts = 3;
        directory.directoryBaseName = "ANLAGE";
        directory.directoryHeader = "KwDaten EURACOM 18x";
        // Without this flag the first save of the directory would have nothing to write. The case
        // also reads it to decide which key to queue.
        directory.directoryChanged = true;
    }
};

// One try: a fresh screen whose error windows are watched.
struct Try {
    // Holds the memory by reference: whatever a failed first try leaves there is what the second
    // try starts from, while screen, queued keys and recorded errors are new.
    explicit Try(Memory& memory, bool again = false) : memory(memory), again(again) {}

    HeadlessUi h;
    // Must stay declared after h, because members are built in declaration order and the watch is
    // built on h.
    WindowWatch watch{h};
    Memory& memory;
    bool again;  // the second try, after the failed (or not) first one

    void loadStore() {
        // The second try never loads here. It works on the entries the first try left in memory,
        // so an action that damages its store on an error gives different files at the end.
        if (memory.store.totalCount() != 0 || again) return;
        loadStoreOrEnd(h.ui, memory.store, memory.subscribers);
    }
};

// A program on the try's screen with the charge file loaded, for the split functions.
std::unique_ptr<Program> programOn(Try& t) {
    // Unlike the other cases, these do not use the try's Memory for entries: each try builds a new
    // Program, which reads A.GEB again from disk.
    auto p = std::make_unique<Program>(t.h.backend);
    // The Program has a screen object of its own, so the watch is moved to it before anything
    // below can show an error window.
    t.watch.ui = &p->ui;
    detectOs(p->ui);
    mouseInit(p->ui);
    drawMainFrame(p->ui, "Test", PROGRAM_VERSION);
    p->store.chargeFileName = "A.GEB";
    loadStoreOrEnd(*p, false);
    rebuildListView(*p);
    return p;
}

// One row of the table: the files at the start, the action, and what the checks tolerate. The
// action runs for the first and the second try alike, and Try::again tells them apart where they
// must differ.
struct WriterCase {
    const char* writer;
    FolderSnapshot old;
    std::function<void(Try&)> act;
    std::set<std::string> errorNames;  // the names its DOS errors are shown under
    // Limits which kinds of disk operation are counted and made to fail. A kind left out here is
    // never tried for this writer.
    unsigned operations = ALL_FILE_OPERATIONS;
    std::set<std::string> quietLeftovers;  // may stay after an error that is not shown
    bool emptyMayStay = false;  // a file emptied to be erased stays when the erasing failed
};

// The text depends on the index alone, so a failed and a clean run print the same bytes for the
// same row.
std::string listLine(int v) {
    return "G 21 " + std::to_string(v) + std::string(70, ' ');
}

// Built once and shared by all runs. The actions keep no state of their own, only what they find
// in Try and Memory, so a case can be repeated for any number of operations. Keys and window
// answers are queued before the writer is called, because the call returns only when its dialogs
// are done.
const std::vector<WriterCase>& writerCases() {
    static const std::vector<WriterCase> cases = {
        {"taking a log file",
         {{"A.GEB", recordsOf({FEB})}, {"X.LOG", recordsOf({MAR, APR})}},
         [](Try& t) {
             t.watch.closeWindows(3);
             takeLogFile(t.h.ui, t.memory.intake, t.memory.store, true,
                         [&t](std::string_view mask, std::uint8_t attributes) {
                             return chooseFile(t.h.ui, mask, attributes);
                         });
         },
         {"A.GEB", "X.LOG", "RIREZOR.JNL"},
         ALL_FILE_OPERATIONS,
         {"RIREZOR.JNL"}},  // the log file's bytes in its place, removed by the next intake
        {"receiving a report",
         {{"RIREZOR.LOG", recordsOf({FEB})}},
         [](Try& t) {
             t.watch.closeWindows(1);
             UiReporter reporter(t.h.ui);
             // The second try brings a different report. If the first try could not write MAR, it
             // can reach the file only through the intake state kept in memory, so a report
             // dropped after an error shows up as a difference from the clean run.
             appendToReceiveLog(reporter, t.memory.intake, t.again ? APR : MAR);
         },
         {"RIREZOR.LOG"},
         ALL_FILE_OPERATIONS,
         {}},
        {"deleting marked entries",
         {{"A.GEB", recordsOf({FEB, DOOMED, MAR})}},
         [](Try& t) {
             t.loadStore();
             // Only the first try sets the mark. When a failed try leaves DOOMED in the file, the
             // second can remove it only if the mark outlived the error.
             for (StoredEntry& entry : t.memory.store.entries)
                 if (!t.again && entry.record == DOOMED) entry.markState = MarkState::Marked;
             t.h.backend.type("j");
             t.watch.closeWindows(1);
             if (deleteMarkedEntries(t.h.ui, t.memory.store, t.memory.subscribers, {}) !=
                 ChargeLoad::Loaded)
                 closeUi(t.h.ui, 1);
         },
         {"A.GEB"},
         ALL_FILE_OPERATIONS,
         {}},
        {"deleting the entries before a date",
         {{"A.GEB", recordsOf({FEB, MAR, APR})}},
         [](Try& t) {
             const auto p = programOn(t);
             // The date is given twice, as a key and as day, month and year, and both must agree.
             // With 1.3.98 only FEB lies before the date; MAR and APR do not.
             p->split = {SplitMode::DeleteBeforeDate, dateKey(1, 3, 98), 1, 3, 98};
             t.watch.answerWindows("j  ");  // the question (when the file was read), then two
             deleteBeforeDate(*p);
         },
         {"A.GEB"},
         ALL_FILE_OPERATIONS,
         {}},
        {"splitting by months",
         {{"A.GEB", recordsOf({FEB, MAR, APR, MAR})}, {"SP_M3.GEB", "old split"}},
         [](Try& t) {
             // The charge file has MAR twice with APR between, so the entries of one month do not
             // stand together, and SP_M3.GEB already exists, so one target has old content to keep
             // or replace.
             const auto p = programOn(t);
             t.watch.closeWindows(2);
             splitByMonths(*p);
         },
         {"SP_Mnn.GEB"},
         ALL_FILE_OPERATIONS,
         {},
         true},
        {"saving the filtered entries",
         {{"A.GEB", recordsOf({FEB, MAR})}, {"F.GEB", "old filtered"}},
         [](Try& t) {
             const auto p = programOn(t);
             // In a try without an error the second round of keys stays unused. It cannot disturb
             // the next try, which has its own backend.
             for (int i = 0; i < 2; ++i) {  // asked again after a failure
                 t.h.backend.type("F.GEB\rj");
                 t.watch.closeWindows(1);
             }
             saveFilteredData(*p);
         },
         {"F.GEB"},
         ALL_FILE_OPERATIONS,
         {}},
        {"saving RIREZOR.DAT",
         {{"RIREZOR.DAT", std::string(2715, 'x')}},
         [](Try& t) {
             t.watch.closeWindows(1);
             saveConfigurationWithNotice(t.h.ui, t.memory.config, t.memory.filters, t.memory.groups,
                                         t.memory.subscribers);
         },
         {"RIREZOR.DAT"},
         ALL_FILE_OPERATIONS,
         {}},
        {"saving the speed-dial directory",
         {{"ANLAGE.KWZ", "old kwz"}},
         [](Try& t) {
             // A second try after a successful first has nothing to save and waits for a key.
             t.h.backend.type(t.memory.directory.directoryChanged ? "j" : " ");
             t.watch.closeWindows(1);
             saveDirectory(t.h.ui, t.memory.directory, 0);
         },
         {"ANLAGE.KWZ"},
         // A file that cannot be created gets message 12 and the name RIREZOR.KWZ.
         ALL_FILE_OPERATIONS & ~FILE_CREATE,
         {}},
        {"exporting to a text file",
         {{"A.GEB", recordsOf({FEB, MAR})}, {"A.TXT", "old export"}},
         [](Try& t) {
             t.loadStore();
             t.watch.closeWindows(2);
             exportChargesText(t.h.ui,
                               {t.memory.store, t.memory.subscribers, t.memory.costs,
                                t.memory.config.record, t.memory.directory},
                               ';');
         },
         {"A.TXT"},
         ALL_FILE_OPERATIONS,
         {}},
        {"exporting to dBase",
         {{"A.GEB", recordsOf({FEB, MAR})}, {"A.DBF", "old export"}},
         [](Try& t) {
             t.loadStore();
             t.watch.closeWindows(2);
             exportChargesDbf(t.h.ui, {t.memory.store, t.memory.subscribers, t.memory.costs,
                                       t.memory.config.record, t.memory.directory});
         },
         {"A.DBF"},
         ALL_FILE_OPERATIONS,
         {}},
        {"printing to RIREZOR.PRN",
         {{"RIREZOR.PRN", "old job"}},
         [](Try& t) {
             // The row texts come from listLine, so the visible list needs only a size and no
             // charge file is loaded.
             t.memory.store.visible.resize(3);
             t.watch.closeWindows(1);
             UiReporter reporter(t.h.ui);
             printOverview(reporter, t.memory.printer, t.memory.config, t.memory.store,
                           t.memory.filters, t.memory.subscribers, listLine);
         },
         {"Printer"},
         ALL_FILE_OPERATIONS,
         {}},
    };
    return cases;
}

// The files after one try of the action, and after a second one, both without errors.
struct Outcome {
    // afterFirst supplies the "new" content a failed try may leave behind; afterSecond is where a
    // failed try plus its repetition must end.
    FolderSnapshot afterFirst, afterSecond;
};

// Runs the case in its own folder with no faults installed and so yields the reference for every
// failing run, instead of file contents written out by hand.
Outcome withoutErrors(const WriterCase& c) {
    TempFolder folder;
    // Declared after the folder, so it is destroyed first and the current directory is left before
    // the TempFolder goes.
    CurrentFolder inside(folder.root());
    for (const auto& [name, content] : c.old) folder.write(name, content);
    Memory memory;
    Outcome outcome;
    Try first(memory);
    c.act(first);
    // A failure here also stops the loop over the operations, since its condition asks for
    // failures of the whole test.
    EXPECT_TRUE(first.watch.errors.empty());
    outcome.afterFirst = snapshot(folder);
    Try second(memory, true);
    c.act(second);
    outcome.afterSecond = snapshot(folder);
    return outcome;
}

// Finds the number of operations by trying: operation 1 fails in the first round, operation 2 in
// the next, and so on. An action with five operations gets five failing rounds; in the sixth only
// five are counted, 5 < 6, and the loop ends. Each round starts from new files and new memory.
TEST(WriteErrors, EveryWriterShowsTheErrorKeepsItsFilesWholeAndLosesNothing) {
    for (const WriterCase& c : writerCases()) {
        const Outcome clean = withoutErrors(c);
        // A case whose scripted keys never reach the writer would leave the files alone and pass
        // every later check, so the clean run must have changed something.
        ASSERT_NE(clean.afterFirst, c.old) << c.writer;
        // Two codes, because their windows differ: access denied shows the name of the file, the
        // disk write error shows none.
        for (const int code : {IO_ACCESS_DENIED, IO_DISK_WRITE_ERROR}) {
            const std::string text = cp437ToUtf8(dosErrorText(code, ""));
            int shown = 0;
            // Stops at the first failing operation, so the trace names the one that matters and
            // later rounds do not bury it.
            for (int64_t n = 1; !::testing::Test::HasFailure(); ++n) {
                SCOPED_TRACE(std::string(c.writer) + ", operation " + std::to_string(n) +
                             " fails with " + std::to_string(code));
                TempFolder folder;
                CurrentFolder inside(folder.root());
                for (const auto& [name, content] : c.old) folder.write(name, content);
                Memory memory;
                FileFaults faults;
                faults.at = n;
                faults.code = code;
                faults.operations = c.operations;
                Try first(memory);
                // The faults cover the first action only. They are taken out before the snapshot
                // and the second try, and the pointer must not outlive the local object it points
                // to.
                installFileFaults(&faults);
                c.act(first);
                installFileFaults(nullptr);
                // Operation n was never reached, so nothing failed in this round and there is
                // nothing to check.
                if (faults.counted < n) break;  // the action has fewer operations

                const FolderSnapshot left = snapshot(folder);
                for (const WindowWatch::Shown& error : first.watch.errors) {
                    if (code == IO_ACCESS_DENIED) {  // a code whose window names the file
                        EXPECT_TRUE(c.errorNames.count(error.name)) << error.name;
                    } else {
                        EXPECT_EQ(error.name, "");
                    }
                    EXPECT_EQ(error.text, text);
                }
                if (first.watch.errors.empty()) {
                    FolderSnapshot expected = clean.afterFirst;
                    // A permitted leftover is copied from the actual files into the expected ones,
                    // so the comparison passes whether it is there or not, and whatever it holds.
                    for (const std::string& name : c.quietLeftovers)
                        if (left.count(name)) expected[name] = left.at(name);
                    EXPECT_EQ(left, expected) << "an error that is not shown must change nothing";
                } else {
                    ++shown;
                    // Each file is judged alone: after an error SP_M3.GEB may hold the old split
                    // or the complete new one, but no part of it. A name found in neither snapshot
                    // fails too, so a temporary file left behind is noticed.
                    for (const auto& [name, content] : left) {
                        const auto before = c.old.find(name);
                        const auto after = clean.afterFirst.find(name);
                        if (c.emptyMayStay && content.empty() && before == c.old.end() &&
                            after == clean.afterFirst.end())
                            continue;
                        EXPECT_TRUE((before != c.old.end() && content == before->second) ||
                                    (after != clean.afterFirst.end() && content == after->second))
                            << name << " is neither its old nor its new content";
                    }
                }

                Try second(memory, true);
                c.act(second);
                EXPECT_TRUE(second.watch.errors.empty());
                // Compared with the clean run after two actions, not one, because repeating an
                // action may itself change the files, as the second report does.
                EXPECT_EQ(snapshot(folder), clean.afterSecond);
            }
            // Guards against faults that no longer surface: if every error went unshown, the
            // checks of the error windows would run on nothing.
            EXPECT_GE(shown, 2) << c.writer;
        }
    }
}

// Calls the append function directly with a full path, so neither a screen nor a change of the
// current folder is needed.
TEST(WriteErrors, AnAppendedBatchIsWholeOrNotThereAtAll) {
    const std::string before = recordsOf({FEB});
    int failed = 0;
    for (int64_t n = 1;; ++n) {
        SCOPED_TRACE(n);
        TempFolder folder;
        folder.write("A.GEB", before);
        FileFaults faults;
        faults.at = n;
        installFileFaults(&faults);
        const int result = appendChargeEntries(folder.path("A.GEB"), {MAR, APR});
        installFileFaults(nullptr);
        if (faults.counted < n) break;
        // Success is allowed although operation n failed, but then both records must be in the
        // file. Any other result must leave the old bytes exactly.
        if (result == IO_OK) {
            EXPECT_EQ(folder.read("A.GEB"), recordsOf({FEB, MAR, APR}));
        } else {
            ++failed;
            EXPECT_EQ(result, IO_DISK_WRITE_ERROR);
            EXPECT_EQ(folder.read("A.GEB"), before);
        }
    }
    // The exact number ties the test to the way a batch is written: two entries give two failing
    // writes. A changed batch or a changed way of writing needs a new number.
    EXPECT_EQ(failed, 3);  // either record, the flush
}

}  // namespace
}  // namespace rz
