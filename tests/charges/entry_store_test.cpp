/*
 * Checks how a charge file becomes entries in an EntryStore, and which messages the load shows on
 * the way. A test writes a file into a temporary folder, names it in store.chargeFileName or lets
 * a hook choose it, and runs loadChargeFile. Only then does it look at the store, the subscriber
 * table, the screen or the messages shown. Answers to expected messages must be queued before the
 * load, because the messages appear from inside that call.
 */
#include "charges/entry_store.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "tests/charges/charge_fixture.h"
#include "tests/support/recording_reporter.h"
#include "tests/support/temp_folder.h"
#include "ui/ui_reporter.h"

namespace rz {
namespace {

class EntryStoreTest : public ::testing::Test {
  protected:
    // Takes for granted that the load succeeds. ASSERT_EQ returns only from this helper, so after
    // a failure the calling test still runs its own checks.
    void load(bool verbose = false) {
        ASSERT_EQ(loadChargeFile(reporter, store, subscribers, verbose, hooks), ChargeLoad::Loaded);
    }

    // Members are constructed in this order: inFolder needs folder, and reporter needs the ui
    // inside h. GoogleTest builds a new fixture for every TEST_F, so no store, hook or known
    // subscriber carries over from one test to the next.
    TempFolder folder;
    CurrentFolder inFolder{folder.root()};
    HeadlessUi h;
    UiReporter reporter{h.ui};
    EntryStore store;
    SubscriberTable subscribers;
    EntryStoreHooks hooks;
    std::vector<std::string> shown;  // messages shown, in order
};

TEST_F(EntryStoreTest, LoadsEveryRecordInFileOrder) {
    // The four bytes of "rest" are less than a record. They must neither become a fourth entry nor
    // be cut off the file, which is read back unchanged at the end.
    folder.write("A.GEB", numberedFile(1, 3) + "rest");
    store.chargeFileName = "A.GEB";
    int indexed = 0;
    hooks.buildDirectoryIndex = [&](EntryStore& s) { indexed = s.totalCount(); };
    load();
    ASSERT_EQ(store.totalCount(), 3);
    ASSERT_EQ(store.entries.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(store.entries[i].record, numberedEntry(i + 1));
        EXPECT_EQ(store.entries[i].markState, MarkState::Normal);
    }
    // Loading fills entries but not the visible list.
    EXPECT_EQ(store.visibleCount(), 0);
    EXPECT_EQ(indexed, 3);
    EXPECT_EQ(folder.read("A.GEB"), numberedFile(1, 3) + "rest");
}

TEST_F(EntryStoreTest, UnknownSubscribersBecomeFiveAndEverySubscriberReadBecomesKnown) {
    // Codes 0, 9, 100 and 254 are replaced by 5, while 10, 99 and 255 are kept. The two arrays are
    // read in parallel, one record per position.
    const int reported[] = {0, 5, 9, 10, 99, 100, 254, 255};
    const int loaded[] = {5, 5, 5, 10, 99, 5, 5, 255};
    std::string bytes;
    for (int subscriber : reported) {
        ChargeEntry e = numberedEntry(1);
        e.subscriber = static_cast<std::uint8_t>(subscriber);
        bytes += recordBytes(e);
    }
    folder.write("A.GEB", bytes);
    store.chargeFileName = "A.GEB";
    load();
    ASSERT_EQ(store.totalCount(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(store.entries[i].record.subscriber, loaded[i]) << i;
    for (int code = 0; code < SUBSCRIBER_CODE_COUNT; ++code) {
        // Codes 1 to 3 and 101 to 125 are known although no record names them. Of the codes read,
        // only the value after replacement counts: 9 was loaded as 5, so 5 becomes known and 9
        // stays unknown.
        const bool group = code >= 1 && code <= 3;
        const bool project = code >= 101 && code <= 125;
        const bool seen = code == 5 || code == 10 || code == 99 || code == 255;
        EXPECT_EQ(subscribers.codes[code].known, group || project || seen) << code;
    }
}

TEST_F(EntryStoreTest, TheLastNewCountEntriesAreNew) {
    folder.write("A.GEB", numberedFile(1, 10));
    store.chargeFileName = "A.GEB";
    // With ten records and a newCount of 3, the entries at index 7, 8 and 9 are new. A count above
    // the number of records is not cut down to it: 11 marks nothing, whereas 10 marks all ten.
    const struct {
        int newCount;
        std::string states;
    } cases[] = {{3, "-------nnn"}, {10, "nnnnnnnnnn"}, {0, "----------"}, {11, "----------"}};
    for (const auto& c : cases) {
        store.newCount = static_cast<std::uint16_t>(c.newCount);
        releaseEntries(store);
        load();
        std::string states;
        for (const StoredEntry& e : store.entries)
            states += e.markState == MarkState::New ? 'n' : '-';
        EXPECT_EQ(states, c.states) << c.newCount;
    }
}

TEST_F(EntryStoreTest, WarnsOnceAtThe1140thRecordAndStopsAt1200) {
    // The cases sit on both sides of each limit. Record 1140 brings the first message and record
    // 1200 the second, so a file of 1200 records shows both. With 1201 records the last one is
    // left out, and the final entry is still number 1200.
    const struct {
        int records;
        int nearlyFull;  // times message 33 ("[23]")
        bool full;       // message 34 ("[24]") at the end
        int loaded;
    } cases[] = {{1139, 0, false, 1139},
                 {1140, 1, false, 1140},
                 {1141, 1, false, 1141},
                 {1200, 1, true, 1200},
                 {1201, 1, true, 1200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        folder.write("BIG.GEB", numberedFile(1, c.records));
        store.chargeFileName = "BIG.GEB";
        shown.clear();
        const int messages = c.nearlyFull + (c.full ? 1 : 0);
        answerMessages(h.backend, h.ui, messages, shown);
        releaseEntries(store);
        load();
        // Parentheses make this nearlyFull copies of the text, hence an empty vector for 0.
        std::vector<std::string> expected(c.nearlyFull, "[23]");
        if (c.full) expected.push_back("[24]");
        EXPECT_EQ(shown, expected);
        // An answer left in the queue would mean that fewer messages came up than expected.
        EXPECT_EQ(h.backend.pendingEvents(), 0);
        EXPECT_EQ(store.totalCount(), c.loaded);
        EXPECT_EQ(store.entries.back().record, numberedEntry(c.loaded));
    }
}

TEST_F(EntryStoreTest, AReloadThatOnlyAppendsDoesNotRepeatTheWarningsTheLastLoadShowed) {
    const ChargeEntry changed = numberedEntry(1);  // differs from every numbered entry above 1
    // Both changed files still hold 1150 records, 4 + 1 + 1145 and 1144 + 1 + 5. The count
    // therefore gives no hint, and only comparing the records themselves can reveal the rewrite,
    // early or late in the file.
    const std::string changedAt5 =
        numberedFile(1, 4) + recordBytes(changed) + numberedFile(6, 1145);
    const std::string changedAt1145 =
        numberedFile(1, 1144) + recordBytes(changed) + numberedFile(1146, 5);
    // A message is left out only if the earlier records are an unchanged start of the same file
    // and had already reached its limit. Going from 1150 to 1200 records shows just the second
    // message, and from 1100 to 1141 just the first.
    const struct {
        const char* what;
        int before;  // records of "BIG.GEB" at the last load
        const char* file;
        std::string bytes;
        std::vector<std::string> expected;
    } cases[] = {
        {"a call appended", 1150, "BIG.GEB", numberedFile(1, 1151), {}},
        {"nothing new", 1150, "BIG.GEB", numberedFile(1, 1150), {}},
        {"appended up to full", 1150, "BIG.GEB", numberedFile(1, 1200), {"[24]"}},
        {"appended beyond full", 1200, "BIG.GEB", numberedFile(1, 1203), {}},
        {"appended past 1140", 1100, "BIG.GEB", numberedFile(1, 1141), {"[23]"}},
        {"another file", 1150, "OTHER.GEB", numberedFile(1, 1151), {"[23]"}},
        {"the last entry deleted", 1150, "BIG.GEB", numberedFile(1, 1149), {"[23]"}},
        {"an early entry rewritten", 1150, "BIG.GEB", changedAt5, {"[23]"}},
        {"a late entry rewritten", 1150, "BIG.GEB", changedAt1145, {"[23]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadedRecords before{"BIG.GEB", {}};
        for (int i = 1; i <= c.before; ++i) before.records.push_back(numberedEntry(i));
        // The hook holds a pointer to this local, so before has to live until load() has returned.
        hooks.shownBefore = &before;
        folder.write(c.file, c.bytes);
        store.chargeFileName = c.file;
        shown.clear();
        answerMessages(h.backend, h.ui, static_cast<int>(c.expected.size()), shown);
        load();
        EXPECT_EQ(shown, c.expected);
        EXPECT_EQ(h.backend.pendingEvents(), 0);
        EXPECT_EQ(store.totalCount(),
                  std::min<int>(c.bytes.size() / CHARGE_RECORD_SIZE, MAX_ENTRIES));
    }
}

TEST_F(EntryStoreTest, VerboseLoadReportsProgressAndOccupancy) {
    folder.write("big.geb", numberedFile(1, 1140));
    store.chargeFileName = "big.geb";
    bool progressShown = false;
    // Record 1140 brings up the nearly full message in the middle of the load. The progress line
    // is looked for at that moment, and the blank typed next answers the message so that the load
    // can finish.
    h.backend.inspect(
        [&] { progressShown = findOnScreen(h.ui, "1140 Datensätze gelesen aus BIG.GEB").found(); });
    h.backend.type(" ");
    load(true);
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(screenRow(h.ui, 1), "Lese Einträge aus big.geb");
    // 1140 of 1200 possible entries is 95.0 percent.
    EXPECT_EQ(screenRow(h.ui, 2), "1140 Einträge gelesen (95.0% Speicherbelegung).");
    EXPECT_EQ(whereY(h.ui.screen), 3);
}

TEST_F(EntryStoreTest, EmptyFileLoadsNoEntries) {
    folder.write("EMPTY.GEB", "");
    store.chargeFileName = "EMPTY.GEB";
    // An empty file counts as loaded, not as an error, but the index hook is not called for it.
    bool indexed = false;
    hooks.buildDirectoryIndex = [&](EntryStore&) { indexed = true; };
    load(true);
    EXPECT_EQ(store.totalCount(), 0);
    EXPECT_FALSE(indexed);
    EXPECT_EQ(screenRow(h.ui, 2), "0 Einträge gelesen ( 0.0% Speicherbelegung).");
}

TEST_F(EntryStoreTest, WithoutANameTheChooserPicksTheFile) {
    folder.write("CHOSEN.GEB", numberedFile(1, 2));
    std::string askedMask;
    int askedAttributes = 0;
    // The hook runs because chargeFileName is still empty. Its answer is stored there as well as
    // being opened.
    hooks.chooseFile = [&](std::string_view mask, std::uint8_t attributes) {
        askedMask = mask;
        askedAttributes = attributes;
        return std::string("CHOSEN.GEB");
    };
    load();
    EXPECT_EQ(askedMask, "*.GEB");
    EXPECT_EQ(askedAttributes, 0x20);
    EXPECT_EQ(store.chargeFileName, "CHOSEN.GEB");
    EXPECT_EQ(store.totalCount(), 2);
}

TEST_F(EntryStoreTest, AFileThatCannotBeOpenedIsReportedAndLeavesTheStoreEmpty) {
    folder.write("A.GEB", numberedFile(1, 2));
    store.chargeFileName = "A.GEB";
    // Fills the store first, so that the zero counts below prove that the failed load dropped the
    // old entries.
    load();
    store.chargeFileName = "NONE.GEB";
    RecordingReporter recorded;
    EXPECT_EQ(loadChargeFile(recorded, store, subscribers, true, hooks), ChargeLoad::NotOpened);
    EXPECT_EQ(recorded.reports, (std::vector<std::string>{"dosError 2 NONE.GEB", "message 4"}));
    EXPECT_EQ(store.totalCount(), 0);
    EXPECT_EQ(store.visibleCount(), 0);
}

TEST_F(EntryStoreTest, ReleaseEmptiesTheStore) {
    folder.write("A.GEB", numberedFile(1, 4));
    store.chargeFileName = "A.GEB";
    load();
    releaseEntries(store);
    EXPECT_EQ(store.totalCount(), 0);
    EXPECT_TRUE(store.entries.empty());
}

}  // namespace
}  // namespace rz
