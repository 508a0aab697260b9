/*
 * Checks the starting names and flags of the subscriber table, the cut of long names, and the test
 * whether a group lets a call through. Codes and group members share one number range, in which
 * 101 to 125 are the projects 1 to 25.
 */
#include "charges/subscriber_table.h"

#include <gtest/gtest.h>

#include "charges/subscriber_groups.h"

namespace rz {

TEST(SubscriberTable, InitialState) {
    const SubscriberTable table;
    struct Case {
        int code;
        const char* name;
        bool known;
    };
    // A code without a special name carries its number right-aligned in three columns, so 4 is
    // stored as two blanks and the digit.
    const Case cases[] = {
        {0, "  0", false},  {1, "Gr1", true},    {2, "Gr2", true},    {3, "Gr3", true},
        {4, "  4", false},  {5, "iS0", false},   {7, "  7", false},   {21, " 21", false},
        {99, " 99", false}, {100, "100", false}, {101, "P01", true},  {103, "P03", true},
        {125, "P25", true}, {126, "126", false}, {254, "254", false}, {255, "-----", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.codes[c.code].name, c.name) << c.code;
        EXPECT_EQ(table.codes[c.code].known, c.known) << c.code;
    }
}

TEST(SubscriberTable, NamesAreCutToFiveCharacters) {
    SubscriberTable table;
    setSubscriberName(table, 21, "Buchhaltung");
    setSubscriberName(table, 22, "FAX");
    EXPECT_EQ(table.codes[21].name, "Buchh");
    EXPECT_EQ(table.codes[22].name, "FAX");
}

TEST(SubscriberGroups, MembersAreSubscribersOrProjects) {
    SubscriberGroups groups;
    // Groups are numbered from 1 in the calls below. Member 105 is project 5, so subscriber 30
    // passes with project 5 and fails with project 6.
    groups.members[0] = {21, 22, 105, 0, 0, 0, 0, 0};
    groups.members[2] = {100, 125};
    EXPECT_TRUE(groupAdmits(groups, 1, 21, 0));
    EXPECT_TRUE(groupAdmits(groups, 1, 22, 7));
    EXPECT_TRUE(groupAdmits(groups, 1, 30, 5));
    EXPECT_FALSE(groupAdmits(groups, 1, 23, 0));
    EXPECT_FALSE(groupAdmits(groups, 1, 30, 6));
    EXPECT_FALSE(groupAdmits(groups, 1, 0, 0));  // empty slots select nobody
    EXPECT_FALSE(groupAdmits(groups, 2, 21, 5));
    EXPECT_TRUE(groupAdmits(groups, 3, 40, 25));
    // Project 0 must not match member 100, although 100 + 0 gives that code.
    EXPECT_FALSE(groupAdmits(groups, 3, 40, 0));
}

}  // namespace rz
