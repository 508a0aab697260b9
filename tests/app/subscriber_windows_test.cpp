#include "app/subscriber_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/list_view.h"
#include "config/config_state.h"
#include "tests/app/mark_config.h"
#include "tests/app/menu_fixture.h"
#include "ui/key_codes.h"

namespace rz {
namespace {

// The helpers read finished output, list lines and screen rows, so a changed factor or rate is
// checked the way the user would see it.
class SubscriberWindowTest : public MenuTest {
  protected:
    SubscriberWindowTest() {
        // The record has to be in place first, because the other values are derived from it; the
        // filter bounds in turn need the filters that deriveConfigValues() has set.
        program.config.record = markConfigRecord();
        deriveConfigValues(program.config, program.filters, program.groups, program.subscribers);
        computeFilterBounds(program.filters);
        refreshCostSettings(program);
    }

    // Entries 1..count: outgoing calls, subscriber 21 for the odd ones and 22 for the even
    // ones, 146 hundredths and 12 units each.
    void loadCalls(int count) {
        std::vector<ChargeEntry> entries;
        for (int n = 1; n <= count; ++n)
            entries.push_back(
                entryAt(CallType::Outgoing, n % 2 == 1 ? 21 : 22, n, 3, 98, 9, n, 146));
        loadEntries("TEST.GEB", entries);
    }

    // Directory entry 7 belongs to project 5; visible entry v gets that number.
    void giveProject(int v) {
        // A call reaches its project in two steps: its directory index leads to the directory
        // entry, and the record maps that entry to a project number. The costs are refreshed
        // before the list is rebuilt, so that the new lines and the sum already use the project's
        // rate.
        program.config.record.speedDialProject[7] = 5;
        visibleEntry(program.store, v).directoryIndex = 7;
        refreshCostSettings(program);
        rebuildListView(program);
    }

    // The amount stands right-aligned in seven columns, so 1.46 comes back with three leading
    // blanks.
    std::string amountOf(int v) { return formatListLine(program, v).substr(60, 7); }

    // Text line n of the subscriber window (columns 24..56, from row 4).
    std::string subscriberLine(int n) { return screenRow(ui, 3 + n, 24, 56); }
    // Text line n of the project window (columns 18..62, from row 6).
    std::string projectLine(int n) { return screenRow(ui, 5 + n, 18, 62); }
};

TEST_F(SubscriberWindowTest, FactorWithACommaHalvesThatSubscribersAmounts) {
    loadCalls(3);
    ASSERT_DOUBLE_EQ(program.store.filteredSum, 4.38);
    std::vector<std::string> window;
    look([&] {
        for (int n = 1; n <= 9; ++n) window.push_back(subscriberLine(n));
    });
    backend.leftClick(30, 7);  // F
    backend.type("0,5\r");
    std::string factorShown;
    look([&] { factorShown = subscriberLine(5); });
    backend.leftClick(40, 10);  // Enter
    editSubscriber(program, 21);

    EXPECT_EQ(window, (std::vector<std::string>{
                          padded("", 33),
                          padded("  Teilnehmer-Nummer:  21", 33),
                          padded("", 33),
                          padded("  [N] - Name   :    21", 33),
                          padded("  [F] - Faktor :  1.00", 33),
                          padded("", 33),
                          padded("        Bitte Auswahl treffen.", 33),
                          padded("        Zurück mit ◄─┘", 33),
                          padded("", 33),
                      }));
    EXPECT_EQ(factorShown, padded("  [F] - Faktor :  0.50", 33));
    // 0.5 has an exact binary form and survives the Real48 encoding unchanged, so it can be
    // compared directly.
    EXPECT_DOUBLE_EQ(decodeReal48(program.config.record.subscriberFactors[21]), 0.5);
    EXPECT_TRUE(program.config.configChanged);
    // Calls 1 and 3 belong to subscriber 21 and drop to half of 1.46; call 2 is subscriber 22's
    // and stays. The sum falls from 4.38 to 2.92. The test refreshes nothing itself, so the window
    // has to bring the list and the sum up to date.
    EXPECT_EQ(amountOf(1), "   0.73");
    EXPECT_EQ(amountOf(2), "   1.46");
    EXPECT_EQ(amountOf(3), "   0.73");
    EXPECT_DOUBLE_EQ(program.store.filteredSum, 0.73 + 1.46 + 0.73);
    EXPECT_EQ(windowDepth(ui), 0);
}

// A refused answer leads to a message and from there back to the input, not to the window. The
// script relies on that path: if the input did not reopen, the 2 would reach the window instead.
TEST_F(SubscriberWindowTest, AFactorThatIsNoNumberIsAskedForAgain) {
    loadCalls(1);
    backend.type("f");
    std::string prompt;
    look([&] { prompt = screenText(ui); });
    backend.type("abc\r");
    std::string message;
    look([&] { message = screenText(ui); });
    backend.type(" ");        // closes message 1
    // Esc closes the window here but does not take back the factor already accepted with Enter.
    backend.type("2\r\x1b");  // the question again; Esc leaves the window
    editSubscriber(program, 21);
    EXPECT_NE(prompt.find("Teilnehmerfaktor eingeben:"), std::string::npos);
    EXPECT_NE(prompt.find(" 1.00"), std::string::npos) << prompt;
    EXPECT_NE(message.find("[1] Falsche Eingabe."), std::string::npos);
    EXPECT_DOUBLE_EQ(decodeReal48(program.config.record.subscriberFactors[21]), 2.0);
    EXPECT_EQ(amountOf(1), "   2.92");
    EXPECT_EQ(backend.pendingEvents(), 0);
}

// Enter on an untouched proposal must not read the shown text back: 0.33333333 encodes to a
// different Real48 than one third, so merely confirming it would change the setting.
TEST_F(SubscriberWindowTest, EnterOnTheProposalOfAFactorOrRateKeepsItExactly) {
    // The proposal shows the decimals the value has; what it cannot show (a third) is kept
    // all the same.
    struct Case {
        double stored;
        const char* proposal;
    };
    // At least two decimals are shown, in a width of five: 1.5 gets a leading blank, 12.5 fills
    // it. Further decimals appear when the value has them, up to eight for a third, which makes
    // ten characters.
    const Case cases[] = {
        {1.5, " 1.50"},          {0.125, "0.125"}, {0.121, "0.121"},
        {1.0 / 3, "0.33333333"}, {12.5, "12.50"},
    };
    loadCalls(1);
    for (const Case& c : cases) {
        const Real48 stored = encodeReal48(c.stored);
        std::string factorField, rateField;
        program.config.record.subscriberFactors[21] = stored;
        backend.type("f");
        look([&] { factorField = screenRow(ui, 10, 10, 70); });
        backend.type("\r\r");  // the proposal as it stands; then out of the window
        editSubscriber(program, 21);
        // editProject() takes project numbers from 1 while the record's array starts at 0, so
        // project 3 lies at index 2. Factors are indexed by the subscriber number itself.
        program.config.record.projects[2].rate = stored;
        backend.type("k");
        look([&] { rateField = screenRow(ui, 10, 10, 70); });
        backend.type("\r\r");
        editProject(program, 3);

        const std::string field = padded(c.proposal, 61);
        EXPECT_EQ(factorField, field) << c.stored;
        EXPECT_EQ(rateField, field) << c.stored;
        EXPECT_EQ(program.config.record.subscriberFactors[21], stored) << c.stored;
        EXPECT_EQ(program.config.record.projects[2].rate, stored) << c.stored;
    }
    EXPECT_EQ(backend.pendingEvents(), 0);
}

// The first character typed replaces the proposal. A blank followed by backspace therefore leaves
// an empty input, and an empty name falls back to the number.
TEST_F(SubscriberWindowTest, Names) {
    struct Case {
        const char* typed;
        const char* name;
    };
    const Case cases[] = {
        {" \b\r", "21"},           // cleared: the number without a leading blank
        {"Anneliese\r", "Annel"},  // cut to 5 characters
        {"\r", " 21"},             // the proposal kept
    };
    for (const Case& c : cases) {
        // A new table brings back the default name, so each case starts from the proposal " 21"
        // and not from the name the case before has stored.
        program.subscribers = SubscriberTable{};
        program.config.configChanged = false;
        backend.type("n");
        backend.type(c.typed);
        std::string shown;
        look([&] { shown = subscriberLine(4); });
        backend.type("\r");
        editSubscriber(program, 21);
        EXPECT_EQ(program.subscribers.codes[21].name, c.name) << c.typed;
        // The name is right-aligned in six columns: "21" gets four blanks in front, "Annel" one.
        EXPECT_EQ(
            shown,
            padded("  [N] - Name   :" + std::string(6 - std::string(c.name).size(), ' ') + c.name,
                   33));
        // Confirming with Enter counts as a change even if the proposal was kept; leaving the
        // input with Esc does not.
        EXPECT_TRUE(program.config.configChanged);
    }
}

TEST_F(SubscriberWindowTest, EscInAnInputKeepsNameAndFactor) {
    loadCalls(1);
    setSubscriberName(program.subscribers, 21, "Anna");
    program.config.record.subscriberFactors[21] = encodeReal48(1.234567);  // more than shown
    const Real48 factor = program.config.record.subscriberFactors[21];
    program.config.configChanged = false;
    // Esc ends just the input and drops what was typed, so the following f is again a command to
    // the window and the last Enter closes it.
    backend.type("nBert\x1b");
    backend.type("f\x1b");
    backend.type("\r");
    editSubscriber(program, 21);
    EXPECT_EQ(program.subscribers.codes[21].name, "Anna");
    EXPECT_EQ(program.config.record.subscriberFactors[21], factor);
    EXPECT_FALSE(program.config.configChanged);
    EXPECT_EQ(backend.pendingEvents(), 0);
}

TEST_F(SubscriberWindowTest, OnlyEnterEscNAndFAreTaken) {
    loadCalls(1);
    // If one of these opened an input, the Esc at the end would close only that and leave the
    // window waiting. The right click hits the factor line, where a left click would open the
    // input.
    backend.type("xq1");
    backend.extendedKey(SCAN_F1);
    backend.rightClick(30, 7);
    backend.leftClick(10, 7);  // left of the fields
    backend.type("\x1b");
    editSubscriber(program, 21);
    EXPECT_FALSE(program.config.configChanged);
    EXPECT_EQ(windowDepth(ui), 0);
    EXPECT_LE(backend.pendingEvents(), 1);  // at most the release of the last click
}

TEST_F(SubscriberWindowTest, ProjectAssignmentKeepsClearOfTheClickedLine) {
    // Call v stands on row 6 + v counted from 1. Call 5 on row 11 still leaves room for the lower
    // window, whose frame begins on row 13; call 6 on row 12 moves the window to the top.
    loadCalls(8);  // 8 visible lines on screen rows 6..13 (from 0)
    struct Case {
        int v;
        int top;  // first row of the text area, 1-based
    };
    for (const Case c : {Case{1, 14}, Case{5, 14}, Case{6, 4}, Case{8, 4}}) {
        std::string title;
        look([&] { title = screenRow(ui, c.top - 1); });
        // None of these calls has a project, so the window asks nothing and closes by itself once
        // the time is up.
        backend.idle(15000);
        showProjectAssignment(program, c.v);
        EXPECT_NE(title.find("╡ Projektzuordnung ╞"), std::string::npos) << c.v << title;
    }
}

TEST_F(SubscriberWindowTest, WithoutProjectTheWindowSaysSoAndClosesAfterFifteenSeconds) {
    loadCalls(2);
    visibleEntry(program.store, 2).directoryIndex = 3;  // a directory entry without a project
    std::vector<std::string> lines;
    look([&] {
        for (int n = 1; n <= 5; ++n) lines.push_back(screenRow(ui, 13 + n, 20, 60));
    });
    backend.idle(15000);
    showProjectAssignment(program, 2);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         padded("", 41),
                         centred("Die gewählte Rufnummer gehört zu:", 41),
                         padded("", 41),
                         centred("- Keine Projektzuordnung -", 41),
                         padded("", 41),
                     }));
    EXPECT_EQ(windowDepth(ui), 0);
}

TEST_F(SubscriberWindowTest, YesOnTheAssignmentEditsTheProjectRate) {
    loadCalls(8);
    giveProject(7);                     // screen row 12: the window stands above, question on row 8
    ASSERT_EQ(amountOf(7), "   1.45");  // 12 units at 0.121
    std::vector<std::string> assignment;
    look([&] {
        for (int n = 4; n <= 6; ++n) assignment.push_back(screenRow(ui, 3 + n, 20, 60));
    });
    // Yes opens the window of project 5 within the same showProjectAssignment() call, so one
    // script has to serve both windows.
    backend.leftClick(40, 8);  // [ Ja ]
    std::vector<std::string> project;
    look([&] {
        for (int n = 1; n <= 8; ++n) project.push_back(projectLine(n));
    });
    backend.leftClick(30, 9);  // K
    backend.type("0,2\r");
    std::string rateShown;
    look([&] { rateShown = projectLine(5); });
    backend.leftClick(30, 12);  // Enter
    showProjectAssignment(program, 7);

    EXPECT_EQ(assignment, (std::vector<std::string>{
                              centred("Projekt (5) - Projekt 5", 41),
                              padded("", 41),
                              centred("Bearbeiten? [ Ja ] [ Nein ]", 41),
                          }));
    // The window rounds the rate 0.121 to two decimals, but the amount is worked out with the full
    // value: 12 units give 1.452, shown as 1.45, where 0.12 would give 1.44.
    EXPECT_EQ(project, (std::vector<std::string>{
                           padded("", 45),
                           padded("  Projekt-Nummer:   5", 45),
                           padded("", 45),
                           padded("  [N] - Name    : Projekt 5", 45),
                           padded("  [K] - Gebühr/Einheit  : DM  0.12", 45),
                           padded("", 45),
                           padded("        Bitte Auswahl treffen.", 45),
                           padded("        Zurück mit ◄─┘", 45),
                       }));
    EXPECT_EQ(rateShown, padded("  [K] - Gebühr/Einheit  : DM  0.20", 45));
    // 0.2 has no exact binary form and Real48 keeps fewer bits than a double, so the expected
    // value has to pass through the same encoding.
    EXPECT_DOUBLE_EQ(decodeReal48(program.config.record.projects[4].rate),
                     decodeReal48(encodeReal48(0.2)));
    // A call with a project is priced by its units, 12 x 0.20, and not by its recorded 1.46. The
    // other seven keep theirs, 10.22 together, which makes 12.62 in all.
    EXPECT_EQ(amountOf(7), "   2.40");
    EXPECT_NEAR(program.store.filteredSum, 7 * 1.46 + 2.40, 1e-9);
    EXPECT_TRUE(program.config.configChanged);
    EXPECT_EQ(windowDepth(ui), 0);
}

TEST_F(SubscriberWindowTest, NoOnTheAssignmentLeavesTheProjectAlone) {
    loadCalls(2);
    giveProject(1);  // screen row 6: the window stands below, question on row 18
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have different types and the braced list could not be deduced.
    for (auto script :
         {+[](HeadlessBackend& b) { b.leftClick(48, 18); },
          +[](HeadlessBackend& b) { b.type("n"); }, +[](HeadlessBackend& b) { b.type("\x1b"); }}) {
        // Keys that are no answer leave the question open, even k, which the project window takes
        // as a command.
        backend.type("xk");  // not taken
        script(backend);
        showProjectAssignment(program, 1);
        EXPECT_EQ(windowDepth(ui), 0);
        EXPECT_FALSE(program.config.configChanged);
    }
}

TEST_F(SubscriberWindowTest, ALongProjectNameDoesNotPushTheQuestionOffItsRow) {
    loadCalls(1);
    giveProject(1);
    program.config.record.projects[4].name = std::string(30, 'x');
    std::string nameLine, question;
    look([&] {
        nameLine = screenRow(ui, 17, 20, 60);
        question = screenRow(ui, 19, 20, 60);
    });
    backend.type("n");
    showProjectAssignment(program, 1);
    // The text before the name takes 14 of the 41 columns, so 30 characters would need 44; the
    // name is cut to 26 to stay on one line.
    EXPECT_EQ(nameLine, centred("Projekt (5) - " + std::string(26, 'x'), 41));
    EXPECT_EQ(question, centred("Bearbeiten? [ Ja ] [ Nein ]", 41));
}

TEST_F(SubscriberWindowTest, ProjectNameIsCutToThirtyCharactersAndTheRateAskedAgain) {
    backend.type("n");
    backend.type("Ein sehr langer Projektname fuer Tests\r");
    std::string nameShown;
    look([&] { nameShown = projectLine(4); });
    backend.type("k");
    std::string prompt;
    look([&] { prompt = screenText(ui); });
    backend.type("x\r");
    backend.type(" ");  // message 1
    backend.type("1.5\r\r");
    editProject(program, 3);
    // The record keeps 30 characters, the window fewer: its label takes 18 of the 45 columns and
    // leaves 27 for the name, so the final "fu" is stored but not visible.
    EXPECT_EQ(program.config.record.projects[2].name, "Ein sehr langer Projektname fu");
    EXPECT_EQ(nameShown, "  [N] - Name    : Ein sehr langer Projektname");
    EXPECT_NE(prompt.find("Gebührensatz eingeben in DM :"), std::string::npos);
    EXPECT_DOUBLE_EQ(decodeReal48(program.config.record.projects[2].rate), 1.5);
    // The new rate must also reach the derived costs, which amounts are computed from. They count
    // projects from 1, so index 3 here matches index 2 in the record.
    EXPECT_DOUBLE_EQ(program.costs.projectRates[3], 1.5);
    EXPECT_EQ(backend.pendingEvents(), 0);
}

}  // namespace
}  // namespace rz
