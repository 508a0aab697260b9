/*
 * Checks what deleting the marked entries does to the charge file, the store in memory and the
 * screen. A test writes a numbered file, loads and marks it with loadAndMark, queues the answers
 * to the coming questions and only then calls deleteMarked, which consumes them. The rebuildView
 * hook counts its calls in views; loading leaves the count at 0, so it tells whether a deletion
 * went through to a rebuilt view.
 */
#include "app/quit_menu.h"

#include <gtest/gtest.h>

#include "charges/entry_marks.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "tests/charges/charge_fixture.h"
#include "tests/charges/file_size_limit.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

class MarkedEntryDeletionTest : public ::testing::Test {
  protected:
    MarkedEntryDeletionTest() {
        hooks.rebuildView = [this](EntryStore& s) {
            ++views;
            showAllEntries(h.ui, s);
        };
    }

    // Loads the file and marks the entries whose letter in marks is '*'.
    void loadAndMark(const std::string& name, const std::string& marks) {
        store.chargeFileName = name;
        releaseEntries(store);
        ASSERT_EQ(loadChargeFile(reporter, store, subscribers, false, hooks), ChargeLoad::Loaded);
        showAllEntries(h.ui, store);
        // A string shorter than the store leaves the remaining entries alone, and a character
        // other than '*' keeps the state set by the load, such as New. marks must not be longer
        // than the store.
        for (size_t i = 0; i < marks.size(); ++i)
            if (marks[i] == '*') store.entries[i].markState = MarkState::Marked;
    }

    // Loaded is expected whether nothing was marked, the answer was no or the write failed, so the
    // tests tell these outcomes apart by the file, the store and views.
    void deleteMarked() {
        EXPECT_EQ(deleteMarkedEntries(h.ui, store, subscribers, hooks), ChargeLoad::Loaded);
    }

    TempFolder folder;
    CurrentFolder inFolder{folder.root()};
    HeadlessUi h;
    UiReporter reporter{h.ui};
    EntryStore store;
    SubscriberTable subscribers;
    EntryStoreHooks hooks;
    int views = 0;
    std::vector<std::string> shown;
};

TEST_F(MarkedEntryDeletionTest, WithoutMarksNothingIsAsked) {
    folder.write("A.GEB", numberedFile(1, 3));
    loadAndMark("A.GEB", "");
    deleteMarked();  // a question would find the script empty
    EXPECT_EQ(views, 0);
    EXPECT_EQ(folder.read("A.GEB"), numberedFile(1, 3));
}

TEST_F(MarkedEntryDeletionTest, NoKeepsFileAndMarks) {
    folder.write("A.GEB", numberedFile(1, 3));
    loadAndMark("A.GEB", "-*-");
    // Taken before the question appears; the comparison afterwards requires the question to
    // restore what it covered.
    const std::string mainScreen = screenText(h.ui);
    h.backend.type("n");
    deleteMarked();
    EXPECT_EQ(screenText(h.ui), mainScreen);
    EXPECT_EQ(folder.read("A.GEB"), numberedFile(1, 3));
    EXPECT_EQ(store.entries[1].markState, MarkState::Marked);
    EXPECT_EQ(views, 0);
}

TEST_F(MarkedEntryDeletionTest, YesWritesTheRemainingEntriesAndReloads) {
    folder.write("A.GEB", numberedFile(1, 5));
    // Set before the load, which gives the New state to that many entries at the end of the file.
    // Marking entry 5 replaces its New state, so one of the two new entries survives and newCount
    // ends at 1.
    store.newCount = 2;
    loadAndMark("A.GEB", "*-*-*");  // entries 4 and 5 are new; 5 is marked as well
    std::string question;
    h.backend.inspect([&] { question = screenText(h.ui); });
    h.backend.type("j");
    deleteMarked();
    EXPECT_NE(question.find("Einige Datensätze sind markiert. Löschen [J/N] ?"), std::string::npos);
    EXPECT_EQ(folder.read("A.GEB"), numberedFile(2, 1) + numberedFile(4, 1));

    // The done window, as presented during the pause.
    HeadlessUi shownUi;
    // The done window is gone from h.ui when deleteMarked returns, so the last presented image is
    // put into a second Ui where findOnScreen can search it.
    shownUi.ui.screen.image = h.backend.presented();
    EXPECT_TRUE(findOnScreen(shownUi.ui, "Gebühren-File geschrieben.").found());
    EXPECT_TRUE(findOnScreen(shownUi.ui, "2 Einträge geschrieben.").found());

    // The store holds what the file holds, the surviving new entry still new.
    ASSERT_EQ(store.totalCount(), 2);
    EXPECT_EQ(store.entries[0].record, numberedEntry(2));
    EXPECT_EQ(store.entries[1].record, numberedEntry(4));
    EXPECT_EQ(store.entries[0].markState, MarkState::Normal);
    EXPECT_EQ(store.entries[1].markState, MarkState::New);
    EXPECT_EQ(store.newCount, 1);
    EXPECT_EQ(store.markAnchor, 0);
    EXPECT_EQ(views, 1);
    EXPECT_EQ(store.visibleCount(), 2);
}

TEST_F(MarkedEntryDeletionTest, HiddenMarkedEntriesAreDeletedToo) {
    folder.write("A.GEB", numberedFile(1, 3));
    loadAndMark("A.GEB", "-*-");
    // Index 1 is missing from the view but still marked in entries; the deletion has to go by the
    // store.
    store.visible = {0, 2};  // a filter hides the marked entry
    h.backend.type("j");
    deleteMarked();
    EXPECT_EQ(folder.read("A.GEB"), numberedFile(1, 1) + numberedFile(3, 1));
}

TEST_F(MarkedEntryDeletionTest, AllMarkedWritesAnEmptyFile) {
    folder.write("A.GEB", numberedFile(1, 3));
    loadAndMark("A.GEB", "***");
    h.backend.type("j");
    deleteMarked();
    EXPECT_EQ(folder.read("A.GEB"), "");
    HeadlessUi shownUi;
    shownUi.ui.screen.image = h.backend.presented();
    EXPECT_TRUE(findOnScreen(shownUi.ui, "0 Einträge geschrieben.").found());
    EXPECT_EQ(store.totalCount(), 0);
}

// The store takes 1200 of the 1203 records; 1201 to 1203 exist only in the file and must survive
// the rewrite. Without 1 and 3 the file holds 1201 records: 2, then 4 to 1203. That is still one
// too many, so the reload raises the two messages again and ends with record 1202.
TEST_F(MarkedEntryDeletionTest, RecordsBeyondTheStoreStayBehindTheRewrittenPart) {
    folder.write("BIG.GEB", numberedFile(1, 1203));
    answerMessages(h.backend, h.ui, 2, shown);  // messages 33 and 34
    loadAndMark("BIG.GEB", "*-*");
    h.backend.type("j");
    answerMessages(h.backend, h.ui, 2, shown);  // the reload
    deleteMarked();
    EXPECT_EQ(h.backend.pendingEvents(), 0);
    EXPECT_EQ(folder.read("BIG.GEB"), numberedFile(2, 1) + numberedFile(4, 1200));
    ASSERT_EQ(store.totalCount(), 1200);
    EXPECT_EQ(store.entries[1].record, numberedEntry(4));
    EXPECT_EQ(store.entries.back().record, numberedEntry(1202));
}

TEST_F(MarkedEntryDeletionTest, AWriteErrorLeavesFileAndStoreUnchanged) {
    const std::string before = numberedFile(1, 30);
    folder.write("A.GEB", before);
    loadAndMark("A.GEB", "*");
    std::string error;
    h.backend.type("j");
    h.backend.inspect([&] { error = screenText(h.ui); });
    h.backend.type(" ");
    {
        // 29 entries remain to be written but only 10 records fit under the limit, so the write
        // fails partway. The block lifts the limit again before the file is checked.
        FileSizeLimit limit(10 * CHARGE_RECORD_SIZE);
        deleteMarked();
    }
    EXPECT_NE(error.find("Schreibfehler auf der Diskette!"), std::string::npos) << error;
    EXPECT_EQ(folder.read("A.GEB"), before);
    EXPECT_EQ(store.totalCount(), 30);
    EXPECT_EQ(store.entries[0].markState, MarkState::Marked);
    EXPECT_EQ(views, 0);
    EXPECT_EQ(h.backend.pendingEvents(), 0);

    // A write-protected file: the same.
    ASSERT_EQ(setReadOnly("A.GEB", true), IO_OK);
    // The failed attempt kept the mark, so the deletion can be tried again without a new load; the
    // blank answers the error message.
    h.backend.type("j");
    h.backend.type(" ");
    deleteMarked();
    EXPECT_EQ(folder.read("A.GEB"), before);
    EXPECT_EQ(store.entries[0].markState, MarkState::Marked);
}

}  // namespace
}  // namespace rz
