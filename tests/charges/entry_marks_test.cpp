#include "charges/entry_marks.h"

#include <gtest/gtest.h>

#include <string>

namespace rz {
namespace {

// A store whose states are written as one letter per entry: n new, - normal, * marked. All
// entries are visible unless hidden lists entry indexes to leave out.
EntryStore storeOf(const std::string& states, const std::string& hidden = "") {
    EntryStore store;
    for (size_t i = 0; i < states.size(); ++i) {
        StoredEntry e;
        e.markState = states[i] == 'n'   ? MarkState::New
                      : states[i] == '*' ? MarkState::Marked
                                         : MarkState::Normal;
        store.entries.push_back(e);
        if (hidden.find(static_cast<char>('0' + i)) == std::string::npos)
            store.visible.push_back(static_cast<std::uint16_t>(i));
    }
    return store;
}

std::string statesOf(const EntryStore& store) {
    std::string s;
    for (const StoredEntry& e : store.entries)
        s += e.markState == MarkState::New ? 'n' : e.markState == MarkState::Marked ? '*' : '-';
    return s;
}

struct Click {
    const char* before;
    int anchor;
    int line;
    std::uint8_t shift;
    const char* after;
};

TEST(MarkByClick, EveryShiftCase) {
    const std::uint8_t both = SHIFT_LEFT | SHIFT_RIGHT;
    const Click clicks[] = {
        // one Shift key: the range between anchor and line, either way, both ends included
        {"------", 2, 5, SHIFT_LEFT, "-****-"},
        {"------", 5, 2, SHIFT_RIGHT, "-****-"},
        {"n*n--n", 1, 4, SHIFT_LEFT, "****-n"},
        {"------", 0, 4, SHIFT_LEFT, "------"},  // no anchor yet: only sets it
        {"---*--", 4, 4, SHIFT_LEFT, "---*--"},  // anchor on the line: nothing changes
        {"------", 2, 5, SHIFT_LEFT | 0x08 | 0x80, "-****-"},  // Alt and Insert do not count
        // Ctrl alone toggles the line and leaves the others
        {"n-*--n", 0, 1, SHIFT_CTRL, "*-*--n"},
        {"n-*--n", 0, 3, SHIFT_CTRL, "n----n"},
        // anything else: toggle the line, every other line normal
        {"n-*-nn", 0, 2, 0, "-*----"},
        {"n-*-nn", 0, 3, 0, "------"},
        {"n-*-nn", 0, 5, both, "----*-"},
        {"n-*-nn", 0, 1, SHIFT_LEFT | SHIFT_CTRL, "*-----"},
        {"n-*-nn", 0, 6, both | SHIFT_CTRL, "-----*"},
    };
    for (const Click& c : clicks) {
        EntryStore store = storeOf(c.before);
        store.markAnchor = static_cast<std::uint16_t>(c.anchor);
        markByClick(store, c.line, c.shift);
        EXPECT_EQ(statesOf(store), c.after)
            << c.before << " anchor " << c.anchor << " line " << c.line << " shift " << +c.shift;
        EXPECT_EQ(store.markAnchor, c.line);
    }
}

TEST(MarkByClick, WorksOnVisibleLinesOnly) {
    // Entries 1 and 3 (0-based) hidden: visible lines 1..4 are entries 0, 2, 4, 5.
    EntryStore store = storeOf("nnnnnn", "13");
    markByClick(store, 2, 0);
    EXPECT_EQ(statesOf(store), "-n*n--");
    markByClick(store, 4, SHIFT_LEFT);
    EXPECT_EQ(statesOf(store), "-n*n**");
    EXPECT_EQ(store.markAnchor, 4);
}

TEST(MarkByClick, LinesOutsideTheListAndAStaleAnchor) {
    EntryStore store = storeOf("-*-");
    markByClick(store, 0, 0);
    markByClick(store, 4, SHIFT_CTRL);
    EXPECT_EQ(statesOf(store), "-*-");
    EXPECT_EQ(store.markAnchor, 0);

    store.markAnchor = 9;  // left from a longer list before a filter change
    markByClick(store, 1, SHIFT_LEFT);
    EXPECT_EQ(statesOf(store), "***");
}

TEST(MarkByClick, MarkedEntriesCountWhenHidden) {
    EntryStore store = storeOf("--*", "2");
    EXPECT_TRUE(hasMarkedEntries(store));
    EXPECT_FALSE(hasMarkedEntries(storeOf("n--n")));
}

}  // namespace
}  // namespace rz

namespace rz {
namespace {

// Entries numbered by their units, so that a rewritten record differs from the kept one.
EntryStore numberedStore(const std::string& states, const std::string& file = "A.GEB") {
    EntryStore store = storeOf(states);
    for (size_t i = 0; i < store.entries.size(); ++i)
        store.entries[i].record.units = static_cast<std::uint16_t>(i + 1);
    store.chargeFileName = file;
    return store;
}

TEST(KeptMarks, ComeBackOnlyWhenTheReloadAppended) {
    const KeptMarks kept = keepMarks(numberedStore("-*n*"));
    struct Case {
        const char* name;
        EntryStore reloaded;
        bool appended;
        const char* after;
    };
    EntryStore rewritten = numberedStore("----n");
    rewritten.entries[2].record.units = 9;
    const Case cases[] = {
        {"appended", numberedStore("----nn"), true, "-*-*nn"},
        {"nothing added", numberedStore("----"), true, "-*-*"},
        {"another file", numberedStore("----nn", "B.GEB"), false, "----nn"},
        {"fewer records", numberedStore("---"), false, "---"},
        {"a record rewritten", rewritten, false, "----n"},
    };
    for (const Case& c : cases) {
        EntryStore store = c.reloaded;
        EXPECT_EQ(restoreMarksAfterAppend(store, kept), c.appended) << c.name;
        EXPECT_EQ(statesOf(store), c.after) << c.name;
    }
}

}  // namespace
}  // namespace rz
