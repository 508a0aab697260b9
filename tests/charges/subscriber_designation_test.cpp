/*
 * Turns typed subscriber texts into codes and checks the code, the request to ask again and the
 * message number. The first test runs a table of texts through readSubscriberDesignation, which
 * hands these three back without a screen. The second runs parseSubscriberDesignation, which shows
 * the message in a headless window and waits for a key, so the inspection and the key press are
 * queued before the call.
 */
#include "charges/subscriber_designation.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "tests/support/headless_ui.h"
#include "ui/ui_reporter.h"

namespace rz {

TEST(SubscriberDesignation, NamesNumbersAndWrongInput) {
    SubscriberTable table;
    setSubscriberName(table, 30, "Fax");
    table.codes[30].known = true;
    setSubscriberName(table, 31, "MOD");  // never seen in a charge file
    setSubscriberName(table, 40, "AB");
    table.codes[40].known = true;
    setSubscriberName(table, 41, "AB");
    table.codes[41].known = true;
    // Stored with a small ä in code page 437; the case BÄR finds it, so matching ignores case
    // beyond ASCII too.
    setSubscriberName(table, 42, cp437("Bär"));
    table.codes[42].known = true;
    setSubscriberName(table, 50, "21");
    table.codes[50].known = true;

    struct Case {
        std::string text;
        int value;
        bool repeat;
        int message;
    };
    const Case cases[] = {
        {"", 0, false, 0},
        {"GR1", 1, false, 0},
        {"GR3", 3, false, 0},
        {"P5", 105, false, 0},
        {"P05", 105, false, 0},
        {"P25", 125, false, 0},
        {"FAX", 30, false, 0},
        {"MOD", 31, false, 2},  // taken although not known
        {"AB", 40, false, 0},   // the first code of that name
        {cp437("BÄR"), 42, false, 0},
        {"IS0", 5, false, 2},
        {"21", 50, false, 0},  // a name wins over the number
        {"22", 22, false, 0},
        {"22 ", 22, false, 0},
        {"10", 10, false, 0},
        {"99", 99, false, 0},
        {"7", 0, false, 13},
        {"100", 100, false, 2},  // the initial name of code 100
        {"150", 0, false, 13},
        {"P26", 0, true, 2},
        {"XYZ", 0, true, 2},
        {"2A", 0, true, 2},
        {"P", 0, true, 2},
    };
    for (const Case& c : cases) {
        const SubscriberDesignation d = readSubscriberDesignation(table, c.text);
        EXPECT_EQ(d.value, c.value) << c.text;
        EXPECT_EQ(d.repeat, c.repeat) << c.text;
        // The cases use 0 for no message, so the optional is turned into its number when it is set
        // and into 0 otherwise.
        EXPECT_EQ(d.message ? static_cast<int>(*d.message) : 0, c.message) << c.text;
    }
}

TEST(SubscriberDesignation, ParsingShowsTheMessageAndAsksForRepeat) {
    const SubscriberTable table;
    HeadlessUi h;
    UiReporter reporter(h.ui);
    std::uint8_t value = 42;
    EXPECT_FALSE(parseSubscriberDesignation(reporter, table, "GR2", value));  // no message
    EXPECT_EQ(value, 2);

    struct Case {
        const char* text;
        const char* message;
        bool repeat;
    };
    const Case cases[] = {
        {"XYZ", "[2] Teilnehmer nicht bekannt.", true},
        {"7", "[13] Teilnehmer konnte nicht erkannt werden", false},
    };
    for (const Case& c : cases) {
        bool seen = false;
        // Runs while the parser waits in the message; the blank queued after it closes the
        // message.
        h.backend.inspect([&] { seen = findOnScreen(h.ui, c.message).found(); });
        h.backend.type(" ");
        // 42 is not an expected result, so the 0 checked below must have been written by the call,
        // even for refused text.
        value = 42;
        EXPECT_EQ(parseSubscriberDesignation(reporter, table, c.text, value), c.repeat) << c.text;
        EXPECT_EQ(value, 0) << c.text;
        EXPECT_TRUE(seen) << c.text;
        // A text that brought no message would leave the inspection and the key in the queue.
        EXPECT_EQ(h.backend.pendingEvents(), 0) << c.text;
    }
}

}  // namespace rz
