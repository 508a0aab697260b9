/*
 * Drives the filter menu with scripted keys and clicks on a headless backend and checks its rows,
 * the filter settings, the visible entries, their sum and the changed flag of the configuration.
 * The input is queued first and runFilterMenu then consumes it in order. A look() in between
 * queues a check that runs at that point of the script, while the menu is open. An Enter, or a
 * right click standing for it, ends the script. The settings live in program, so they last from
 * one runFilterMenu call to the next within a test.
 */
#include "app/filter_menu.h"

#include <gtest/gtest.h>

#include "tests/app/menu_fixture.h"
#include "tests/charges/charge_fixture.h"
#include "ui/key_codes.h"

namespace rz {
namespace {

// Scan code in the high byte, control character in the low one: 0x04 is Ctrl+D, 0x1A is Ctrl+Z.
constexpr uint16_t CTRL_D = 0x2004;
constexpr uint16_t CTRL_Z = 0x2C1A;
constexpr int LEFT = 20, RIGHT = 60;  // the menu's text area
// LEFT + 29, since the labels with their padding take 29 columns: "    [D]  - Datum. Ab dem     "
// comes before the value.
constexpr int VALUE_COLUMN = 49;      // where the values start
constexpr uint8_t ACTIVE_VALUE = 0x74;
constexpr uint8_t OFF_VALUE = 0x70;

class FilterMenuTest : public MenuTest {
  protected:
    // The last argument is the amount in hundredths: 200 adds 2.0 to filteredSum. The amounts
    // double from one charged entry to the next, so a sum tells which entries are in it; 3.0 can
    // only be 1 + 2. The times sit on the edges of the ranges that the tests set, such as 23:59,
    // 0:00, 17:00 and 17:01.
    FilterMenuTest() {
        loadEntries("A.GEB", {
                                 entryAt(CallType::Outgoing, 21, 31, 1, 98, 23, 59, 100),
                                 entryAt(CallType::Outgoing, 21, 1, 2, 98, 0, 0, 200),
                                 entryAt(CallType::Incoming, 22, 1, 2, 98, 9, 0),
                                 entryAt(CallType::Outgoing, 22, 1, 2, 98, 17, 0, 400),
                                 entryAt(CallType::Outgoing, 21, 1, 2, 98, 17, 1, 800),
                                 entryAt(CallType::Compensation, 21, 2, 2, 98, 10, 0, 1600),
                             });
    }

    std::string menuRow(int row) const { return area(row, LEFT, RIGHT); }

    // The subscribers of the visible entries, in list order.
    std::vector<int> visibleSubscribers() const {
        std::vector<int> subscribers;
        // Positions in the visible list run from 1 up to and including visibleCount().
        for (int v = 1; v <= program.store.visibleCount(); ++v)
            subscribers.push_back(visibleEntry(program.store, v).record.subscriber);
        return subscribers;
    }
};

TEST_F(FilterMenuTest, ShowsTheFiltersAndTheirStates) {
    look([&] {
        EXPECT_EQ(area(4, 18, 62), "╔═════════════╡ Filter - Menü ╞═════════════╗");
        EXPECT_EQ(menuRow(5), "");
        EXPECT_EQ(menuRow(6), "    [D]  - Datum. Ab dem     AUS");
        EXPECT_EQ(menuRow(7), "    [Z]  - Zeit.  Nach       AUS");
        EXPECT_EQ(menuRow(8), "");
        EXPECT_EQ(menuRow(9), "    [^D] - Datum. Bis zum    AUS");
        EXPECT_EQ(menuRow(10), "    [^Z] - Zeit.  Vor        AUS");
        EXPECT_EQ(menuRow(12), "    [T]  - Nach Teilnehmer   AUS");
        EXPECT_EQ(menuRow(14), "    [G]  - Gehende      (G)  EIN");
        EXPECT_EQ(menuRow(15), "    [K]  - Kommende     (K)  EIN");
        EXPECT_EQ(menuRow(16), "    [V]  - Vermittelte  (V)  EIN");
        EXPECT_EQ(menuRow(17), "    [M]  - Memory-Daten (M)  EIN");
        EXPECT_EQ(menuRow(19), "    [Del] löscht Zeitfilter.");
        EXPECT_EQ(menuRow(20), "    Zurück mit ◄─┘");
        EXPECT_EQ(attributeAt(ui, VALUE_COLUMN, 6), OFF_VALUE);
        EXPECT_EQ(attributeAt(ui, VALUE_COLUMN, 14), ACTIVE_VALUE);
    });
    // Enter alone leaves the menu with the filters and the changed flag as they were.
    backend.type("\r");
    runFilterMenu(program);
    EXPECT_EQ(program.store.visibleCount(), 6);
    EXPECT_FALSE(program.config.configChanged);
}

TEST_F(FilterMenuTest, StartDateNarrowsTheListAndTheSum) {
    backend.type("D");
    backend.type("1.2.98\r");
    look([&] {
        EXPECT_EQ(menuRow(6), "    [D]  - Datum. Ab dem     1.2.98");
        EXPECT_EQ(attributeAt(ui, VALUE_COLUMN, 6), ACTIVE_VALUE);
    });
    backend.type("\r");
    runFilterMenu(program);
    // The start is inclusive: the call of 1.2. at 0:00 stays, and just the one of 31.1. at 23:59
    // drops out.
    EXPECT_EQ(visibleSubscribers(), (std::vector<int>{21, 22, 22, 21, 21}));
    EXPECT_DOUBLE_EQ(program.store.filteredSum, 30.0);  // 2 + 4 + 8 + 16; K has no amount
    EXPECT_TRUE(program.config.configChanged);
    EXPECT_EQ(program.list.lastVisibleRow, 5);
}

TEST_F(FilterMenuTest, StartDateWithStartAndEndTimeSelectsThatDay) {
    backend.type("D1.2.98\r");
    backend.type("Z08:00\r");
    backend.key(CTRL_Z);
    backend.type("17:00\r");
    look([&] {
        EXPECT_EQ(menuRow(7), "    [Z]  - Zeit.  Nach       8:00");
        EXPECT_EQ(menuRow(10), "    [^Z] - Zeit.  Vor        17:00");
    });
    backend.type("\r");
    runFilterMenu(program);
    // Without an end date, the two times close the range on the start day itself. That is why the
    // entry of 2.2. at 10:00 is missing, although its time lies between 8:00 and 17:00. The end
    // minute belongs to the range: 17:00 is in, 17:01 is out.
    EXPECT_EQ(visibleSubscribers(), (std::vector<int>{22, 22}));  // 09:00 and 17:00
    EXPECT_DOUBLE_EQ(program.store.filteredSum, 4.0);
}

TEST_F(FilterMenuTest, EndDateAndDeleteKeySwitchOffTheRange) {
    backend.key(CTRL_D);
    backend.type("31.1.98\r");
    look([&] { EXPECT_EQ(menuRow(9), "    [^D] - Datum. Bis zum    31.1.98"); });
    backend.type("\r");
    runFilterMenu(program);
    // Up to and including 00:00 of the following day.
    EXPECT_EQ(visibleSubscribers(), (std::vector<int>{21, 21}));
    // The calls of 31.1. at 23:59 and of 1.2. at 0:00: 1 + 2.
    EXPECT_DOUBLE_EQ(program.store.filteredSum, 3.0);
    // An end date does not mark the configuration as changed, unlike the start date; the Del key
    // below does.
    EXPECT_FALSE(program.config.configChanged);

    // Second run on the same program: the end date of the first run is still in force until Del
    // switches it off.
    backend.extendedKey(SCAN_DEL);
    look([&] { EXPECT_EQ(menuRow(9), "    [^D] - Datum. Bis zum    AUS"); });
    backend.type("\r");
    runFilterMenu(program);
    EXPECT_EQ(program.store.visibleCount(), 6);
    EXPECT_TRUE(program.config.configChanged);
}

TEST_F(FilterMenuTest, SubscriberAndTypeSwitches) {
    backend.type("T22\r");
    // A number is right-aligned to the three columns of AUS, hence the additional blank before 22.
    look([&] { EXPECT_EQ(menuRow(12), "    [T]  - Nach Teilnehmer    22"); });
    backend.type("G");
    look([&] {
        EXPECT_EQ(menuRow(14), "    [G]  - Gehende      (G)  AUS");
        EXPECT_EQ(attributeAt(ui, VALUE_COLUMN, 14), OFF_VALUE);
    });
    backend.type("\r");
    runFilterMenu(program);
    // Both filters must let an entry through: subscriber 22 has two entries, and with G off the
    // outgoing one goes as well.
    EXPECT_EQ(visibleSubscribers(), (std::vector<int>{22}));  // the K entry
    EXPECT_DOUBLE_EQ(program.store.filteredSum, 0.0);
    EXPECT_EQ(program.filters.subscriberFilter, 22);
    EXPECT_TRUE(program.config.configChanged);
}

TEST_F(FilterMenuTest, SubscriberByTheWholeNameOrByItsFirstCharacters) {
    setSubscriberName(program.subscribers, 22, "Lager");
    setSubscriberName(program.subscribers, 21, "Sekr");
    const struct {
        const char* answer;
        int filter;
    } cases[] = {{"lager", 22}, {"SEKR", 21}, {"Gr1xyz", 1}, {"21", 21}, {"22", 22}};
    // The cases share one program, so each answer has to replace the filter set by the one before.
    // Names match regardless of case, and "Gr1xyz" still finds Gr1 despite the characters after
    // the name.
    for (const auto& c : cases) {
        // The first Enter ends the subscriber entry, the second leaves the menu.
        backend.type(std::string("T") + c.answer + "\r\r");
        runFilterMenu(program);
        EXPECT_EQ(program.filters.subscriberFilter, c.filter) << c.answer;
        EXPECT_EQ(backend.pendingEvents(), 0) << c.answer;
    }
}

TEST_F(FilterMenuTest, TypeSwitchHidesCompensationWithOutgoing) {
    backend.type("g\r");  // keys are upper-cased
    runFilterMenu(program);
    // Of the six entries, the four outgoing ones and the compensation go together; the incoming
    // one is left.
    EXPECT_EQ(visibleSubscribers(), (std::vector<int>{22}));
    EXPECT_FALSE(program.config.configChanged);
}

TEST_F(FilterMenuTest, WhichKeysMarkTheConfigurationChanged) {
    // What counts is the key pressed, not whether a filter ends up different: D and T set the flag
    // even when their question is left empty, while Z, Ctrl+D and Ctrl+Z answered in the same way
    // do not.
    struct Case {
        const char* name;
        std::function<void(HeadlessBackend&)> keys;
        bool changed;
    } cases[] = {
        {"G K V M", [](HeadlessBackend& b) { b.type("GKVM"); }, false},
        {"end date", [](HeadlessBackend& b) { b.key(CTRL_D), b.type("\r"); }, false},
        {"start time", [](HeadlessBackend& b) { b.type("Z\r"); }, false},
        {"end time", [](HeadlessBackend& b) { b.key(CTRL_Z), b.type("\r"); }, false},
        {"start date left off", [](HeadlessBackend& b) { b.type("D\r"); }, true},
        {"subscriber left off", [](HeadlessBackend& b) { b.type("T\r"); }, true},
        {"S", [](HeadlessBackend& b) { b.type("S"); }, true},
        {"Del", [](HeadlessBackend& b) { b.extendedKey(SCAN_DEL); }, true},
        {"Esc does nothing", [](HeadlessBackend& b) { b.type("\x1b"); }, false},
    };
    for (const Case& c : cases) {
        // program is shared by the cases, so a flag set by one would otherwise carry over into the
        // next.
        program.config.configChanged = false;
        c.keys(backend);
        backend.type("\r");
        runFilterMenu(program);
        EXPECT_EQ(program.config.configChanged, c.changed) << c.name;
        EXPECT_EQ(backend.pendingEvents(), 0) << c.name;
    }
}

TEST_F(FilterMenuTest, WrongDateAndTimeAreRejected) {
    std::vector<std::string> shown;
    backend.type("D32.1.98\r");
    // Queued directly behind the wrong input, because the script is read in order and the message
    // appears before the menu takes the next key.
    answerMessages(backend, ui, 1, shown);
    backend.type("Z24:00\r");
    answerMessages(backend, ui, 1, shown);
    look([&] {
        EXPECT_EQ(menuRow(6), "    [D]  - Datum. Ab dem     AUS");
        EXPECT_EQ(menuRow(7), "    [Z]  - Zeit.  Nach       AUS");
    });
    backend.type("\r");
    runFilterMenu(program);
    // One message for the day 32 and one for the hour 24; both filters stay off, so the list
    // remains complete.
    EXPECT_EQ(shown, (std::vector<std::string>{"[5]", "[10]"}));
    EXPECT_FALSE(program.filters.fromDateActive);
    EXPECT_FALSE(program.filters.fromTimeActive);
    EXPECT_EQ(program.store.visibleCount(), 6);
}

TEST_F(FilterMenuTest, UnknownSubscriberAsksAgainAndANumberOutsideTheRangeSwitchesOff) {
    std::vector<std::string> shown;
    int questions = 0;
    // Adds 1 if the subscriber question is on the screen at this point of the script, and 0
    // otherwise.
    const auto countQuestion = [&] {
        look([&] { questions += findOnScreen(ui, "Teiln. (nn, MOD").found(); });
    };
    backend.type("T");
    countQuestion();
    // No subscriber has this name, so after message [2] the question comes up again, which the
    // second countQuestion sees.
    backend.type("XYZ\r");
    answerMessages(backend, ui, 1, shown);
    countQuestion();
    backend.type("7\r");
    answerMessages(backend, ui, 1, shown);
    // This Enter goes to the menu itself: the answer 7 brings message [13] and sets the filter to
    // 0 without a third question.
    backend.type("\r");
    runFilterMenu(program);
    EXPECT_EQ(shown, (std::vector<std::string>{"[2]", "[13]"}));
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(program.filters.subscriberFilter, 0);
}

TEST_F(FilterMenuTest, ClicksActAsTheKeysOfTheirLines) {
    // Clicks count from 0, while area() counts from 1: row 13 here is the menu line that
    // menuRow(14) reads.
    backend.leftClick(30, 13);  // [G]
    backend.leftClick(10, 14);  // left of the lines: nothing
    backend.leftClick(52, 5);   // [D], last column
    backend.type("1.2.98\r");
    look([&] {
        EXPECT_EQ(menuRow(6), "    [D]  - Datum. Ab dem     1.2.98");
        EXPECT_EQ(menuRow(14), "    [G]  - Gehende      (G)  AUS");
        EXPECT_EQ(menuRow(15), "    [K]  - Kommende     (K)  EIN");
    });
    backend.rightClick(70, 1);  // anywhere: Enter
    runFilterMenu(program);
    // The start date and the hidden outgoing calls act together, leaving the incoming call of 1.2.
    // at 9:00.
    EXPECT_EQ(visibleSubscribers(), (std::vector<int>{22}));
}

TEST_F(FilterMenuTest, F1ShowsTheHelpAndTheMenuStays) {
    backend.extendedKey(SCAN_F1);
    look([&] { EXPECT_TRUE(findOnScreen(ui, "Filter - Hilfe").found()); });
    // The space closes just the help; the next look finds the menu again with its filters
    // unchanged.
    backend.type(" ");
    look([&] { EXPECT_EQ(menuRow(6), "    [D]  - Datum. Ab dem     AUS"); });
    backend.type("\r");
    runFilterMenu(program);
    EXPECT_EQ(backend.pendingEvents(), 0);
}

TEST_F(FilterMenuTest, LeavingRestoresTheScreenBeneath) {
    // Taken before the menu opens, so it holds what closing the window has to bring back.
    const std::string before = screenText(ui);
    backend.type("\r");
    runFilterMenu(program);
    EXPECT_EQ(screenText(ui), before);
}

}  // namespace
}  // namespace rz
