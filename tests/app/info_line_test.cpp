/*
 * Checks the text that drawInfoLine writes to screen row 20 from the reception setting, the active
 * filters and the number of stored entries. Reception comes first and the filters follow, but
 * above 1140 entries a warning takes the place of the whole line.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/list_view.h"
#include "app/program.h"
#include "tests/support/headless_ui.h"

namespace rz {
namespace {

struct InfoLineTest : ::testing::Test {
    // Draws the line anew before reading it, so a change made to program since the last call shows
    // up.
    std::string infoLine() {
        drawInfoLine(program);
        return screenRow(program.ui, 20);
    }
    HeadlessBackend backend;
    // Refers to backend and therefore has to be declared after it, as members are constructed in
    // this order.
    Program program{backend};
};

TEST_F(InfoLineTest, ReceptionAndFilters) {
    struct Case {
        const char* what;
        std::function<void(Program&)> set;
        const char* expected;
    } cases[] = {
        {"TSR", [](Program& p) { p.config.receivePortInEffect = 0; }, "  [TSR]  Geb."},
        {"COM2", [](Program& p) { p.config.receivePortInEffect = 2; }, "  [COM2] Geb."},
        {"offline", [](Program& p) { p.config.receivePortInEffect = 5; }, "  [offline] Geb."},
        {"memory transfer",
         [](Program& p) {
             p.config.receivePortInEffect = 1;
             p.memoryTransferActive = true;
         },
         "  [COM1] EGS Geb."},
        {"dates and times",
         [](Program& p) {
             p.filters.fromDateActive = p.filters.fromTimeActive = true;
             p.filters.fromDay = 1, p.filters.fromMonth = 3, p.filters.fromYear = 98;
             p.filters.fromHour = 8, p.filters.fromMinute = 5;
             p.filters.toDateActive = p.filters.toTimeActive = true;
             p.filters.toDay = 31, p.filters.toMonth = 3, p.filters.toYear = 98;
             p.filters.toHour = 17, p.filters.toMinute = 30;
         },
         "  [TSR]  Geb. ab 1.3.98 8:05 bis 31.3.98 17:30"},
        {"an end time alone",
         [](Program& p) {
             p.filters.toTimeActive = true;
             p.filters.toHour = 7;
         },
         "  [TSR]  Geb. bis 7:00"},
        {"hidden types",
         [](Program& p) {
             // These flags say which types are shown, so it is false that puts a letter behind
             // "ohne".
             p.filters.filterOutgoing = p.filters.filterTransferred = p.filters.filterMemory = false;
         },
         "  [TSR]  Geb. ohne G V M"},
        {"a group", [](Program& p) { p.filters.subscriberFilter = 1; }, "  [TSR]  Geb. nur Tln Gr1"},
        {"a subscriber",
         [](Program& p) {
             setSubscriberName(p.subscribers, 22, "FAX");
             p.filters.subscriberFilter = 22;
             p.filters.filterIncoming = false;
         },
         "  [TSR]  Geb. ohne K nur Tln FAX"},
    };
    for (const Case& c : cases) {
        // A new program for each case: the setters touch just what they need and rely on the
        // defaults for the rest, such as TSR reception and no filters.
        Program p(backend);
        c.set(p);
        drawInfoLine(p);
        EXPECT_EQ(screenRow(p.ui, 20), c.expected) << c.what;
    }
}

TEST_F(InfoLineTest, OccupancyWarningAbove1140Entries) {
    // 1140 entries are still within the limit; one more replaces the line with the warning.
    program.store.entries.resize(1140);
    EXPECT_EQ(infoLine(), "  [TSR]  Geb.");
    program.store.entries.resize(1141);
    EXPECT_EQ(infoLine(), "  Speicherbelegung durch Gebühreneinträge über der Grenze");
    EXPECT_EQ(attributeAt(program.ui, 3, 20), 0x9C);  // light red, blinking
}

TEST_F(InfoLineTest, TheLineIsClearedFirst) {
    program.filters.subscriberFilter = 1;
    // Leaves the longer text with " nur Tln Gr1" on the screen, whose end would remain if the next
    // drawing did not clear the row.
    infoLine();
    program.filters.subscriberFilter = 0;
    EXPECT_EQ(infoLine(), "  [TSR]  Geb.");
}

}  // namespace
}  // namespace rz
