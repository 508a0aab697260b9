// The whole-file rewrites killed at every step: each target is then either its old or its new
// content, whole; what the killed run left is taken for no charge, configuration or directory
// file, and the same rewrite run again ends with exactly the files of a rewrite never killed.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/charge_split.h"
#include "app/configuration.h"
#include "app/program.h"
#include "app/quit_menu.h"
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
#include "ui/mouse_layer.h"
#include "ui/os_detection.h"
#include "ui/window.h"

namespace rz {
namespace {

// The four calls differ only in date and number. FEB lies before 1 March 98 and the others after
// it, and DOOMED has a number of its own so that comparing whole records picks out no other call.
// CASES copies these values during static initialisation, so they must stay defined above it.
const ChargeEntry FEB = callOf(27, 2, 98, "0301111");
const ChargeEntry MAR = callOf(2, 3, 98, "0302222");
const ChargeEntry APR = callOf(4, 4, 98, "0303333");
const ChargeEntry DOOMED = callOf(5, 4, 98, "0309999");

// Starts from the charge file on disk, not from state kept in memory, so a second run works on
// whatever the killed one left.
void deleteTheDoomedEntries() {
    HeadlessUi h;
    EntryStore store;
    store.chargeFileName = "A.GEB";
    SubscriberTable subscribers;
    loadStoreOrEnd(h.ui, store, subscribers);
    for (StoredEntry& entry : store.entries)
        if (entry.record == DOOMED) entry.markState = MarkState::Marked;
    // Keys are queued before the call because nobody is there to type once it waits for an answer.
    h.backend.type("j");
    if (deleteMarkedEntries(h.ui, store, subscribers, {}) != ChargeLoad::Loaded) closeUi(h.ui, 1);
}

void deleteBeforeMarch() {
    HeadlessBackend backend;
    Program p(backend);
    detectOs(p.ui);
    mouseInit(p.ui);
    drawMainFrame(p.ui, "Test", PROGRAM_VERSION);
    p.store.chargeFileName = "A.GEB";
    loadStoreOrEnd(p, false);
    // The date is given twice, as key and as day, month and year, and both must name the same day.
    // The limit of 1.3.98 falls between FEB (27.2.98) and MAR (2.3.98).
    p.split = {SplitMode::DeleteBeforeDate, dateKey(1, 3, 98), 1, 3, 98};
    backend.type("j ");  // the question, then "Weiter mit beliebiger Taste..."
    deleteBeforeDate(p);
}

// The record is built from the defaults here, not loaded, so each run has the same settings to
// save.
void saveTheConfiguration() {
    HeadlessUi h;
    ConfigState config;
    config.record = defaultConfigRecord();
    config.record.printerPageLines = 72;
    FilterSettings filters;
    SubscriberGroups groups;
    SubscriberTable subscribers;
    saveConfigurationWithNotice(h.ui, config, filters, groups, subscribers);
}

// Both changed flags are set, and two answers are queued. The explicit lengths take in the
// terminating NUL: "Chef" with 5 is four letters and one zero byte.
void saveTheDirectory() {
    HeadlessUi h;
    SpeedDialDirectory directory;
    directory.entries.assign(401, {});
    directory.entries[1] = {"0301234", std::string("Chef", 5)};
    directory.entries[201] = {"0409876", std::string("Praxis", 7)};
    directory.directoryParts = 3;
    directory.directoryBaseName = "ANLAGE";
    directory.directoryHeader = "KwDaten EURACOM 18x";
    directory.directoryChanged = true;
    directory.phoneBookChanged = true;
    h.backend.type("jj");
    saveDirectory(h.ui, directory, 0);
}

void exportToDbase() {
    HeadlessUi h;
    EntryStore store;
    store.chargeFileName = "A.GEB";
    SubscriberTable subscribers;
    loadStoreOrEnd(h.ui, store, subscribers);
    const CostSettings costs;
    const ConfigRecord record = defaultConfigRecord();
    SpeedDialDirectory directory;
    directory.entries.assign(401, {});
    h.backend.type(" ");  // the end of the export
    exportChargesDbf(h.ui, {store, subscribers, costs, record, directory});
}

// The store holds three visible rows but no entries, since the callback makes each line from its
// index alone. The printer output is a local, so it is destroyed before the caller looks at the
// folder.
void printToTheFile() {
    HeadlessUi h;
    ConfigState config;
    config.record = defaultConfigRecord();
    config.record.printerPort = 3;
    config.printerDevice = "RIREZOR.PRN";
    EntryStore store;
    store.visible.resize(3);  // the lines come from listLine
    const FilterSettings filters;
    const SubscriberTable subscribers;
    PrinterOutput printer;
    UiReporter reporter(h.ui);
    printOverview(reporter, printer, config, store, filters, subscribers,
                  [](int v) { return "G 21 " + std::to_string(v) + std::string(70, ' '); });
}

// The rewrite must give the same bytes on each run, because results from different folders are
// compared exactly.
struct RewriteCase {
    const char* what;
    FolderSnapshot old;
    std::function<void()> rewrite;      // in the current folder
    std::vector<std::string> patterns;  // that find the files of this kind
};

// Each file that a rewrite creates or replaces must also be listed in the old content. The test
// expects every target to exist after every kill, and one that is new would be missing after an
// early kill.
const RewriteCase CASES[] = {
    {"deleting marked entries",
     {{"A.GEB", recordsOf({FEB, DOOMED, MAR, DOOMED, APR})}},
     deleteTheDoomedEntries,
     {"*.GEB"}},
    {"deleting the entries before a date",
     {{"A.GEB", recordsOf({FEB, MAR, FEB, APR})}},
     deleteBeforeMarch,
     {"*.GEB"}},
    {"saving RIREZOR.DAT",
     {{"RIREZOR.DAT", std::string(2715, 'x')}},
     saveTheConfiguration,
     {"*.DAT"}},
    {"saving the speed-dial directory and the phone book",
     {{"ANLAGE.KWZ", "old kwz"}, {"ANLAGE.KW2", "old kw2"}},
     saveTheDirectory,
     {"*.KWZ", "*.KW2"}},
    {"exporting to dBase",
     {{"A.GEB", recordsOf({FEB, MAR, APR})}, {"A.DBF", "old export"}},
     exportToDbase,
     {"*.DBF"}},
    {"printing to RIREZOR.PRN", {{"RIREZOR.PRN", "old job"}}, printToTheFile, {"*.PRN"}},
};

// Gives the reference result: the rewrite runs without faults in a folder of its own, and the
// snapshot is taken before that folder goes.
FolderSnapshot rewrittenOnce(const RewriteCase& c) {
    TempFolder folder;
    CurrentFolder inside(folder.root());
    for (const auto& [name, content] : c.old) folder.write(name, content);
    c.rewrite();
    return snapshot(folder);
}

TEST(RewriteCrash, KilledAtAnyStepEveryTargetIsWholeAndTheRewriteCanBeRepeated) {
    for (const RewriteCase& c : CASES) {
        const FolderSnapshot rewritten = rewrittenOnce(c);
        // A rewrite that changed nothing would pass the old-or-new check below without proving
        // anything.
        ASSERT_NE(rewritten, c.old) << c.what;
        std::set<std::string> targets;
        for (const auto& [name, content] : c.old) targets.insert(name);
        for (const auto& [name, content] : rewritten) targets.insert(name);

        for (const FaultAction action : {FaultAction::KillDuring, FaultAction::KillAfter}) {
            int kills = 0;
            // The number of file operations need not be known: n grows until the child completes.
            // With six operations, n = 1 to 6 kill and n = 7 ends the loop. The failure check
            // stops it after a failed EXPECT, which does not leave the test by itself.
            for (int64_t n = 1; !::testing::Test::HasFailure(); ++n) {
                SCOPED_TRACE(std::string(c.what) + ", killed " +
                             (action == FaultAction::KillDuring ? "during" : "after") +
                             " operation " + std::to_string(n));
                // A fresh folder for each n, as the previous round ended with the rewritten files.
                TempFolder folder;
                CurrentFolder inside(folder.root());
                for (const auto& [name, content] : c.old) folder.write(name, content);
                // The faults are installed in the forked child only, which inherits the current
                // folder. This process stays free of them for the repeat below.
                const ChildEnd end = runInChild(killAt(n, action), c.rewrite);
                if (end == ChildEnd::Completed) break;
                ASSERT_EQ(end, ChildEnd::Killed);
                ++kills;

                const FolderSnapshot left = snapshot(folder);
                for (const std::string& name : targets) {
                    const auto now = left.find(name);
                    const auto before = c.old.find(name);
                    const auto after = rewritten.find(name);
                    // Must be an ASSERT, as the next check dereferences the iterator.
                    ASSERT_NE(now, left.end()) << name;
                    // Each target is judged alone, so of two files saved together one may be new
                    // and the other still old.
                    EXPECT_TRUE((before != c.old.end() && now->second == before->second) ||
                                (after != rewritten.end() && now->second == after->second))
                        << name << " is neither its old nor its new content";
                }
                for (const auto& [name, content] : left)
                    if (!targets.count(name)) {
                        EXPECT_EQ(name[0], '.') << name;  // a temporary file
                    }
                std::vector<std::string> found;
                // The patterns are relative and search the current folder, which is the temporary
                // one here.
                for (const std::string& pattern : c.patterns)
                    for (const FoundFile& file : findFiles(pattern)) found.push_back(file.name);
                for (const std::string& name : found) EXPECT_TRUE(targets.count(name)) << name;

                // Runs in the test's own process on top of the leftovers. The comparison covers
                // names as well as content, so a temporary file still lying there fails it.
                c.rewrite();  // the same again, after the restart
                EXPECT_EQ(snapshot(folder), rewritten);
            }
            // Also catches faults that never strike: the first child would then complete at once
            // and nothing would have been checked.
            EXPECT_GE(kills, 4) << c.what;  // create, write, flush, rename at least
        }
    }
}

}  // namespace
}  // namespace rz
