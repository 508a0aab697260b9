/*
 * Exercises the clock, key waits, tones and the time slice on a headless UI, where time is
 * simulated and the tests need no real waiting. Each test builds its own HeadlessUi, so queue,
 * script and clock start fresh. Events are scripted before the call under test, since a read that
 * outlives the script ends in ScriptRunDry.
 */
#include <gtest/gtest.h>

#include "tests/support/date_time_at.h"
#include "tests/support/headless_ui.h"
#include "ui/beep.h"
#include "ui/key_codes.h"
#include "ui/key_input.h"
#include "ui/time_slice.h"
#include "ui/ui_clock.h"

namespace rz {
namespace {

TEST(SystemServices, TodayComesFromTheClock) {
    HeadlessUi h;
    h.backend.setStartTime(dateTimeAt(2024, 3, 5, 23, 59, 59));
    EXPECT_EQ(todayText(h.ui), "05.03.2024");
    // One simulated second crosses midnight, so a date remembered from the first call would show
    // up as stale.
    h.backend.sleepMs(1000);
    EXPECT_EQ(todayText(h.ui), "06.03.2024");
}

TEST(SystemServices, WaitForKeyIgnoresKeysTypedBeforeAndConsumesTheOneThatEndsIt) {
    HeadlessUi h;
    injectKey(h.ui.keyboard, 0x1E61);  // typed before the call
    h.backend.idle(3000);
    h.backend.type("b");
    h.backend.type("c");
    waitForKey(h.ui, 0);
    EXPECT_FALSE(keyPressed(h.ui));
    // A wait that read on past "b" would swallow the next key meant for the program.
    EXPECT_EQ(h.backend.pendingEvents(), 1);  // "c" is still to come
    EXPECT_GE(h.backend.elapsedMs(), 3000);
}

TEST(SystemServices, WaitForKeyEndsOnAClick) {
    HeadlessUi h;
    h.backend.leftClick(10, 10);
    waitForKey(h.ui, 0);
    EXPECT_FALSE(keyPressed(h.ui));  // the injected Enter is consumed
}

TEST(SystemServices, WaitForKeyTimesOutAlsoAcrossTheTurnOfTheYear) {
    for (const DateTime start :
         {dateTimeAt(2024, 6, 1, 12), dateTimeAt(2023, 12, 31, 23, 59, 50)}) {
        HeadlessUi h;
        h.backend.setStartTime(start);
        // Idle time well beyond the limit, so that the timeout and not the end of the script ends
        // the wait.
        h.backend.idle(60000);
        waitForKey(h.ui, 15);
        EXPECT_GE(h.backend.elapsedMs(), 14000) << start.year;
        EXPECT_LE(h.backend.elapsedMs(), 16000) << start.year;
    }
}

TEST(SystemServices, ReadKeyWaitsAndDeliversExtendedKeysAsZeroAndScanCode) {
    HeadlessUi h;
    h.backend.idle(500);
    h.backend.extendedKey(SCAN_F1);
    h.backend.type("ä");
    // An extended key takes two reads. A caller that stops after the 0 would get the scan code as
    // its next character.
    EXPECT_EQ(readKey(h.ui), 0);
    EXPECT_EQ(readKey(h.ui), SCAN_F1);
    EXPECT_EQ(readKey(h.ui), 0x84);
    EXPECT_THROW(readKey(h.ui), ScriptRunDry);
}

TEST(SystemServices, TonesShiftStateAndHost) {
    HeadlessUi h;
    beepHigh(h.ui);
    beepLow(h.ui);
    EXPECT_EQ(h.backend.beeps(), (std::vector<RecordedBeep>{{1750, 100}, {250, 100}}));
    h.backend.leftClick(3, 4, SHIFT_LEFT | SHIFT_CTRL);
    releaseTimeSlice(h.ui);
    // The modifiers came with the click, so they can be read once the time slice has polled it.
    EXPECT_EQ(shiftState(h.ui), SHIFT_LEFT | SHIFT_CTRL);
    EXPECT_EQ(h.ui.system.osKind, OS_MSDOS);
    EXPECT_EQ(h.ui.system.osName, "Linux");
}

TEST(SystemServices, ReleaseTimeSlicePresentsTheScreen) {
    HeadlessUi h;
    writeText(h.ui.screen, "sichtbar");
    h.backend.idle(100);
    releaseTimeSlice(h.ui);
    EXPECT_EQ(h.backend.presentCount(), 1);
    EXPECT_EQ(h.backend.presented().at(1, 1).character, 's');
    // One slice passes, not the 100 ms of scripted idling.
    EXPECT_EQ(h.backend.elapsedMs(), TIME_SLICE_MS);
}

}  // namespace
}  // namespace rz
