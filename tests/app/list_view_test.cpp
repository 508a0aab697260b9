/*
 * Checks the arithmetic behind scrolling the charge list, without a screen or files. A ListView
 * holds the first and last visible row, counted from 1 and both included; scrollList moves this
 * range for a command, scrollAllowed tells whether a command could move it, and showLastPage sets
 * it anew from the number of entries. thumbRowFor turns the same range into a row of the scroll
 * bar.
 */
#include "app/list_view.h"

#include <gtest/gtest.h>

namespace rz {
namespace {

// The thumb row runs from 1 to listRows. An empty list has last = 0 below first = 1 and puts the
// thumb at the top, as does a list that fits on one page, although its end is visible too.
TEST(ScrollBar, ThumbRow) {
    struct Case {
        int first, last, count, listRows, thumb;
    } cases[] = {
        {21, 30, 30, 10, 10},  // last page
        {1, 10, 30, 10, 1},    // first page
        {11, 20, 30, 10, 5},   // the middle
        {2, 11, 30, 10, 1},    // one line down: still near the top
        {20, 29, 30, 10, 10},  // one line above the end
        {1, 0, 0, 10, 1},      // nothing visible
        {1, 5, 5, 10, 1},      // everything on one page
        {16, 50, 50, 35, 35},  // 50 rows
        {8, 42, 50, 35, 17},
    };
    for (const Case& c : cases)
        EXPECT_EQ(thumbRowFor(c.first, c.last, c.count, c.listRows), c.thumb)
            << c.first << ".." << c.last << " of " << c.count;
}

TEST(Scrolling, CommandsMoveTheVisibleRange) {
    struct Case {
        MainCommand command;
        int first, last, count;
        int expectedFirst, expectedLast;
    } cases[] = {
        {MainCommand::LineUp, 21, 30, 30, 20, 29},
        {MainCommand::LineDown, 20, 29, 30, 21, 30},
        {MainCommand::PageUp, 21, 30, 30, 12, 21},
        {MainCommand::PageUp, 5, 14, 30, 1, 10},
        {MainCommand::PageUp, 3, 7, 7, 1, 7},
        {MainCommand::PageDown, 1, 10, 14, 5, 14},
        {MainCommand::PageDown, 1, 10, 30, 10, 19},
        {MainCommand::FirstPage, 21, 30, 30, 1, 10},
        {MainCommand::FirstPage, 3, 7, 7, 1, 7},
        {MainCommand::LastPage, 1, 10, 30, 21, 30},
        {MainCommand::LastPage, 1, 10, 7, 1, 7},
    };
    for (const Case& c : cases) {
        ListView list;
        list.firstVisibleRow = c.first;
        list.lastVisibleRow = c.last;
        scrollList(list, c.count, c.command);
        EXPECT_EQ(list.firstVisibleRow, c.expectedFirst) << static_cast<int>(c.command);
        EXPECT_EQ(list.lastVisibleRow, c.expectedLast) << static_cast<int>(c.command);
    }
}

TEST(Scrolling, OfferedOnlyWhereTheListCanMove) {
    ListView top;  // first page of 30
    top.firstVisibleRow = 1;
    top.lastVisibleRow = 10;
    ListView bottom;
    bottom.firstVisibleRow = 21;
    bottom.lastVisibleRow = 30;
    // On the first page the upward commands are refused, on the last page they are allowed; the
    // next loop checks the reverse for the downward ones.
    for (MainCommand up : {MainCommand::LineUp, MainCommand::PageUp, MainCommand::FirstPage}) {
        EXPECT_FALSE(scrollAllowed(top, 30, up));
        EXPECT_TRUE(scrollAllowed(bottom, 30, up));
    }
    for (MainCommand down :
         {MainCommand::LineDown, MainCommand::PageDown, MainCommand::LastPage}) {
        EXPECT_TRUE(scrollAllowed(top, 30, down));
        EXPECT_FALSE(scrollAllowed(bottom, 30, down));
    }
    // A command that does not scroll is refused even though the list could still move down.
    EXPECT_FALSE(scrollAllowed(top, 30, MainCommand::Redraw));
}

TEST(Scrolling, LastPageAfterARebuild) {
    // The same list is used three times, so the range left by the call before must not influence
    // the next one. With no entries the range becomes 1..0, which is empty because last lies below
    // first.
    ListView list;
    showLastPage(list, 30);
    EXPECT_EQ(list.firstVisibleRow, 21);
    EXPECT_EQ(list.lastVisibleRow, 30);
    showLastPage(list, 10);
    EXPECT_EQ(list.firstVisibleRow, 1);
    EXPECT_EQ(list.lastVisibleRow, 10);
    showLastPage(list, 0);
    EXPECT_EQ(list.firstVisibleRow, 1);
    EXPECT_EQ(list.lastVisibleRow, 0);
}

}  // namespace
}  // namespace rz
