// The reminder to disconnect the PBX at the end and the port given back with RTS passive, on a
// scripted COM1.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/receive_path.h"
#include "tests/app/receive_fixture.h"
#include "ui/key_input.h"
#include "ui/time_slice.h"

namespace rz {
namespace {

class ExitReminderTest : public ReceivingMenuTest {
  protected:
    ExitReminderTest() { ui.settings.soundOn = true; }

    /// Columns 13..67 of rows 4..9: the reminder with its frame.
    std::string reminder() const {
        std::string text;
        for (int r = 4; r <= 9; ++r) text += screenRow(ui, r, 13, 67) + "\n";
        return text;
    }
};

TEST_F(ExitReminderTest, WaitsForAKeyWhileThePbxIsConnected) {
    std::string shown;
    look([&] { shown = reminder(); });
    backend.idle(3'600'000);
    look([&] { EXPECT_TRUE(findOnScreen(ui, "Erinnerung").found()); });
    backend.type("x");
    showExitReminder(program);

    EXPECT_EQ(shown,
              "╔═══════════════════╡ Erinnerung ╞════════════════════╗\n"
              "║                                                     ║\n"
              "║        Bitte vergessen Sie nicht Ihre Anlage        ║\n"
              "║           jetzt wieder vom PC zu trennen!           ║\n"
              "║                                                     ║\n"
              "╚═════════════════════════════════════════════════════╝\n");
    EXPECT_EQ(windowDepth(ui), 0);
    EXPECT_FALSE(keyPressed(ui));
    EXPECT_EQ(backend.beeps(), (std::vector<RecordedBeep>{{1750, 100}}));
}

TEST_F(ExitReminderTest, EndsWhenThePbxIsUnpluggedOrAClickComesButNotOnAnEarlierKey) {
    backend.type("q");  // typed before the reminder: it does not end it
    releaseTimeSlice(ui);
    ASSERT_TRUE(keyPressed(ui));
    look([&] { line->cts = false; });  // a wait after this would run the script dry
    ui.settings.soundOn = false;
    showExitReminder(program);
    EXPECT_EQ(windowDepth(ui), 0);
    EXPECT_EQ(backend.pendingEvents(), 0);
    EXPECT_TRUE(backend.beeps().empty());

    line->cts = true;
    backend.leftClick(40, 20);
    showExitReminder(program);
    EXPECT_EQ(windowDepth(ui), 0);
    EXPECT_FALSE(keyPressed(ui));
}

TEST_F(ExitReminderTest, NoReminderWithoutRtsControlOrAComPort) {
    // Nothing is scripted: a reminder that waited would run the script dry.
    program.receive.rtsControlEnabled = false;
    showExitReminder(program);
    program.receive.rtsControlEnabled = true;
    program.receive.configPortOnly = true;
    showExitReminder(program);
    program.receive.configPortOnly = false;
    program.config.receivePortInEffect = RECEIVE_TSR;
    showExitReminder(program);
    EXPECT_EQ(windowDepth(ui), 0);
    EXPECT_TRUE(backend.beeps().empty());
}

TEST_F(ExitReminderTest, TheLastStepGivesThePortBackWithRtsPassive) {
    setRts(program.serial, 1, true);
    ports.lastClosedWithRts = true;
    removeReceivePort(program);
    EXPECT_EQ(program.serial.device, nullptr);
    EXPECT_FALSE(ports.lastClosedWithRts);
}

}  // namespace
}  // namespace rz
