// The left-button table of the main screen, the actions a click carries out itself, Ctrl-D and
// the pending configuration menu.

#include <gtest/gtest.h>

#include "app/list_view.h"
#include "app/main_loop.h"
#include "tests/app/program_fixture.h"

namespace rz {
namespace {

// A bare program on a 25-row screen showing the last page of 30 entries (visible 21..30 on the
// 0-based rows 6..15, thumb on row 15), with speed-dial data present.
struct ClickTableTest : ::testing::Test {
    ClickTableTest() {
        for (int n = 1; n <= 30; ++n) program.store.entries.push_back({testCall(n)});
        // visible holds 0-based indices into entries, whereas a click answers with a 1-based
        // position in the view: position 21 is visible[20], which is testCall(21).
        for (uint16_t i = 0; i < 30; ++i) program.store.visible.push_back(i);
        program.directory.directoryParts = PART_ONE;
        showLastPage(program.list, 30);
        // thumbRow counts from 1 at screen row 6, so 10 puts the thumb on row 15.
        program.list.thumbRow = 10;
    }
    HeadlessBackend backend;
    Program program{backend};
};

// The menu fields on row 22 are probed at both edge columns and on the columns between them: the
// quit field answers at 1 and 7 but not at 0 and 8. A shifted or widened field therefore fails at
// its edge.
TEST_F(ClickTableTest, FieldsOfTheMainScreen) {
    using T = ClickTarget;
    using C = MainCommand;
    // v is the 1-based position in the view, or 0 where no field of a list line is hit. It follows
    // from the first visible position and the row: row 7 gives 21 + (7 - 6) = 22.
    struct Case {
        int column, row;
        T target;
        C command;
        int v;
    } cases[] = {
        {0, 22, T::None, C::None, 0},
        {1, 22, T::Command, C::QuitMenu, 0},
        {7, 22, T::Command, C::QuitMenu, 0},
        {8, 22, T::None, C::None, 0},
        {9, 22, T::Command, C::PrintMenu, 0},
        {19, 22, T::Command, C::PrintMenu, 0},
        {20, 22, T::None, C::None, 0},
        {21, 22, T::Command, C::EgsMenu, 0},
        {25, 22, T::Command, C::EgsMenu, 0},
        {26, 22, T::None, C::None, 0},
        {27, 22, T::Command, C::SplitMenu, 0},
        {38, 22, T::Command, C::SplitMenu, 0},
        {39, 22, T::None, C::None, 0},
        {40, 22, T::Command, C::FilterMenu, 0},
        {50, 22, T::Command, C::FilterMenu, 0},
        {51, 22, T::None, C::None, 0},
        {52, 22, T::Command, C::ExtrasMenu, 0},
        {61, 22, T::Command, C::ExtrasMenu, 0},
        {62, 22, T::None, C::None, 0},
        {63, 22, T::Command, C::ConfigMenu, 0},
        {72, 22, T::Command, C::ConfigMenu, 0},
        {73, 22, T::None, C::None, 0},
        {74, 22, T::Command, C::ProgramInformation, 0},
        {79, 22, T::Command, C::ProgramInformation, 0},
        {77, 5, T::Command, C::LineUp, 0},
        {77, 6, T::Command, C::PageUp, 0},
        {77, 14, T::Command, C::PageUp, 0},
        {77, 15, T::None, C::None, 0},  // the thumb
        {77, 16, T::None, C::None, 0},  // the down arrow on the last page
        {32, 6, T::SpeedDialEditor, C::None, 21},
        {51, 15, T::SpeedDialEditor, C::None, 30},
        {31, 6, T::None, C::None, 0},
        {52, 6, T::None, C::None, 0},
        {63, 7, T::ProjectAssignment, C::None, 22},
        {76, 7, T::ProjectAssignment, C::None, 22},
        {6, 8, T::Subscriber, C::None, 23},
        {12, 8, T::Subscriber, C::None, 23},
        {5, 8, T::None, C::None, 0},
        {13, 8, T::None, C::None, 0},
        {40, 16, T::None, C::None, 0},
        {40, 5, T::None, C::None, 0},
        {40, 1, T::None, C::None, 0},  // the title line, offline
    };
    // All three results are compared for each case, so a click that opens a window for a line must
    // also leave the command at None, and a command must leave the index at 0.
    for (const Case& c : cases) {
        const LeftClick click = evaluateLeftClick(program, c.column, c.row);
        EXPECT_EQ(click.target, c.target) << c.column << "," << c.row;
        EXPECT_EQ(click.command, c.command) << c.column << "," << c.row;
        EXPECT_EQ(click.visibleIndex, c.v) << c.column << "," << c.row;
    }
}

// The reverse of the last page: with position 1 on top the up arrow is dead, while the down arrow
// and the track below the thumb scroll forward.
TEST_F(ClickTableTest, ScrollFieldsOnTheFirstPage) {
    program.list.firstVisibleRow = 1;
    program.list.lastVisibleRow = 10;
    program.list.thumbRow = 1;
    EXPECT_EQ(evaluateLeftClick(program, 77, 5).target, ClickTarget::None);
    EXPECT_EQ(evaluateLeftClick(program, 77, 16).command, MainCommand::LineDown);
    EXPECT_EQ(evaluateLeftClick(program, 77, 7).command, MainCommand::PageDown);
    EXPECT_EQ(evaluateLeftClick(program, 77, 6).target, ClickTarget::None);  // the thumb
}

// Only the view shrinks; entries keeps its 30 calls. Row 10 shows position 1 + (10 - 6) = 5, the
// last one, while row 11 would be position 6, beyond lastVisibleRow, and has to hit nothing.
TEST_F(ClickTableTest, LinesBelowTheLastEntryAndWithoutSpeedDialData) {
    program.store.visible.resize(5);
    program.list.firstVisibleRow = 1;
    program.list.lastVisibleRow = 5;
    EXPECT_EQ(evaluateLeftClick(program, 40, 10).target, ClickTarget::SpeedDialEditor);
    EXPECT_EQ(evaluateLeftClick(program, 40, 11).target, ClickTarget::None);
    EXPECT_EQ(evaluateLeftClick(program, 8, 11).target, ClickTarget::None);
    EXPECT_EQ(markIndexAt(program, 40, 10), 5);
    EXPECT_EQ(markIndexAt(program, 40, 11), 0);
    program.directory.directoryParts = 0;
    EXPECT_EQ(evaluateLeftClick(program, 40, 10).target, ClickTarget::None);
}

// The same spot as the last case of the table; only the port in effect differs, so it alone
// decides whether the title line reacts.
TEST_F(ClickTableTest, TheTitleLineWhenReceivingOnAComPort) {
    program.config.receivePortInEffect = 2;
    EXPECT_EQ(evaluateLeftClick(program, 40, 1).target, ClickTarget::RtsControl);
}

// Checks both edges of the column range and the rows just above and below the list. 0 can stand
// for "no line" because positions start at 1.
TEST_F(ClickTableTest, RightClicksMarkOnlyOnListLinesInColumns4To73) {
    EXPECT_EQ(markIndexAt(program, 4, 6), 21);
    EXPECT_EQ(markIndexAt(program, 73, 15), 30);
    EXPECT_EQ(markIndexAt(program, 3, 6), 0);
    EXPECT_EQ(markIndexAt(program, 74, 6), 0);
    EXPECT_EQ(markIndexAt(program, 40, 5), 0);
    EXPECT_EQ(markIndexAt(program, 40, 16), 0);
}

// Events are queued before run() starts, and the inspect callback runs when the program reaches
// it. The flag is set there and tested after run(), so the test also fails if the callback is
// never reached.
TEST_F(ProgramTest, AClickOnAnUnknownSubscriberShowsMessage13) {
    folder.write("RIREZOR.DAT", configBytes(config));
    ChargeEntry ava = testCall(1);
    ava.subscriber = SUBSCRIBER_AVA;
    const ChargeRecordBytes bytes = encodeChargeEntry(ava);
    // The altered record goes first so that it lands on row 6, the line being clicked.
    folder.write("TEST.GEB", std::string(bytes.begin(), bytes.end()) + testCalls(2, 2));
    backend.leftClick(8, 6);
    bool shown = false;
    backend.inspect([&] {
        shown = findOnScreen(program.ui, "[13] Teilnehmer konnte nicht erkannt werden").found();
    });
    backend.type(" ");
    scriptQuit();
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(shown);
}

TEST_F(ProgramTest, AClickOnANumberOpensTheSpeedDialEditor) {
    writeFiles(3);
    backend.leftClick(40, 8);
    bool shown = false;
    backend.inspect([&] { shown = findOnScreen(program.ui, "Kurzwahlverzeichnis").found(); });
    backend.type("\x1b");
    backend.inspect([&] { EXPECT_FALSE(findOnScreen(program.ui, "Kurzwahlverzeichnis").found()); });
    scriptQuit();
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(shown);
}

// Ctrl-D arrives as character 4. The two attributes differ only in bit 7, the blink bit of a text
// attribute: 0x1E | 0x80 = 0x9E.
TEST_F(ProgramTest, CtrlDTogglesParallelPrintWithATone) {
    writeFiles(3);
    backend.type("\x04");
    backend.inspect([&] {
        EXPECT_TRUE(program.receive.parallelPrint);
        EXPECT_EQ(attributeAt(program.ui, 3, 20), 0x9E);   // "[offline] " blinks
        EXPECT_EQ(attributeAt(program.ui, 13, 20), 0x1E);  // "Geb. " does not
    });
    backend.type("\x04");
    backend.inspect([&] {
        EXPECT_FALSE(program.receive.parallelPrint);
        EXPECT_EQ(attributeAt(program.ui, 3, 20), 0x1E);
    });
    scriptQuit();
    const size_t beepsAtStart = 1;  // the start-up tone
    EXPECT_EQ(run(), 0);
    // Each toggle adds one tone, switching off as well as on, which makes three in all.
    EXPECT_EQ(backend.beeps().size(), beepsAtStart + 2);
}

// Calls pollInput directly instead of running the program. The key q would lead to the quit menu,
// so getting ConfigMenu shows that the pending flag is looked at before the keyboard.
TEST_F(ClickTableTest, APendingConfigurationMenuComesBeforeTheFirstKey) {
    program.config.receivePortInEffect = RECEIVE_OFFLINE;
    program.intake.nextPollTime = 1;
    program.config.configMenuPending = true;
    backend.type("q");
    EXPECT_EQ(pollInput(program), MainCommand::ConfigMenu);
    EXPECT_EQ(backend.pendingEvents(), 1);  // the key has not been read
}

}  // namespace
}  // namespace rz
