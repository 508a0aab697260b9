// Scrolling the charge list with keys and with the scroll bar, on the running program.

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "tests/app/program_fixture.h"
#include "ui/key_codes.h"

namespace rz {
namespace {

struct ScrollingTest : ProgramTest {
    // The first entry shown and the screen row of the thumb, as the screen shows them.
    void expectShown(int firstEntry, int thumbScreenRow) {
        backend.inspect([this, firstEntry, thumbScreenRow] {
            const std::string number = " 0711" + std::to_string(firstEntry) + " │";
            EXPECT_NE(screenRow(program.ui, 7).find(number), std::string::npos)
                << screenRow(program.ui, 7);
            int thumb = 0;
            for (int r = 7; r <= 16; ++r) {
                const uint8_t c = characterAt(program.ui, 78, r);
                if (c == 254) thumb = r;
                else EXPECT_EQ(c, 176) << r;
            }
            EXPECT_EQ(thumb, thumbScreenRow) << "first entry " << firstEntry;
        });
    }
};

TEST_F(ScrollingTest, KeysMoveThroughTheList) {
    writeFiles(30);
    expectShown(21, 16);
    backend.extendedKey(SCAN_PGUP);
    expectShown(12, 12);
    backend.extendedKey(SCAN_HOME);
    expectShown(1, 7);
    backend.extendedKey(SCAN_HOME);  // already on the first page
    backend.extendedKey(SCAN_UP);
    expectShown(1, 7);
    backend.extendedKey(SCAN_DOWN);
    expectShown(2, 7);
    backend.extendedKey(SCAN_PGDN);
    expectShown(11, 11);
    backend.extendedKey(SCAN_END);
    expectShown(21, 16);
    backend.extendedKey(SCAN_END);  // already on the last page
    backend.extendedKey(SCAN_DOWN);
    expectShown(21, 16);
    backend.extendedKey(SCAN_UP);
    expectShown(20, 16);
    scriptQuit();
    EXPECT_EQ(run(), 0);
}

TEST_F(ScrollingTest, PageDownStopsAtTheLastEntry) {
    writeFiles(14);
    backend.extendedKey(SCAN_HOME);
    backend.extendedKey(SCAN_PGDN);
    backend.inspect([&] {
        EXPECT_EQ(program.list.firstVisibleRow, 5);
        EXPECT_EQ(program.list.lastVisibleRow, 14);
    });
    scriptQuit();
    EXPECT_EQ(run(), 0);
}

TEST_F(ScrollingTest, ClicksOnTheScrollBar) {
    writeFiles(30);
    backend.leftClick(77, 8);  // between the up arrow and the thumb: page up
    expectShown(12, 12);
    backend.leftClick(77, 11);  // on the thumb: nothing
    expectShown(12, 12);
    backend.leftClick(77, 14);  // between the thumb and the down arrow: page down
    expectShown(21, 16);
    backend.leftClick(77, 16);  // the down arrow on the last page: nothing
    expectShown(21, 16);
    backend.leftClick(77, 5);  // the up arrow: line up
    expectShown(20, 16);
    backend.leftClick(77, 16);  // the down arrow: line down
    expectShown(21, 16);
    scriptQuit();
    EXPECT_EQ(run(), 0);
}

TEST_F(ScrollingTest, TheQuitFieldOfTheMenuBarLeaves) {
    writeFiles(3);
    backend.leftClick(8, 22);  // a separator: nothing
    backend.leftClick(4, 22);
    backend.type("q");  // in the quit menu
    EXPECT_EQ(run(), 0);
}

}  // namespace
}  // namespace rz
