// The test backend and the screen harness that every screen test relies on.
#include "platform/headless_backend.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "tests/support/headless_ui.h"
#include "ui/key_codes.h"
#include "ui/key_input.h"
#include "ui/time_slice.h"

namespace rz {
namespace {

// Polls until the script is empty and clears the key queue after each poll. It takes the raw
// words, with scan code and character together, which readKey would hand out separately for
// extended keys.
std::vector<uint16_t> drain(HeadlessBackend& backend, Keyboard& keyboard, MouseDriver& mouse) {
    std::vector<uint16_t> words;
    while (backend.pendingEvents() > 0) {
        backend.pollInput(keyboard, mouse);
        while (keyboard.head != keyboard.tail) {
            words.push_back(keyboard.queue[keyboard.head]);
            // The queue is a ring: equal head and tail mean empty, and the index wraps at the last
            // slot.
            keyboard.head = (keyboard.head + 1) % KEY_QUEUE_SLOTS;
        }
    }
    return words;
}

// The high byte is the scan code and the low byte the character: 0x1E61 is 'a'. The umlaut comes
// as its CP437 code 0x84 with scan code 0, and F1 has 0 as its character.
TEST(HeadlessBackend, TypedTextBecomesPcKeyWords) {
    HeadlessBackend backend;
    Keyboard keyboard;
    MouseDriver mouse;
    backend.type("aZ1 ä\r\x1b\b\t");
    backend.extendedKey(SCAN_F1);
    backend.key(0x5900);
    EXPECT_EQ(drain(backend, keyboard, mouse),
              (std::vector<uint16_t>{0x1E61, 0x2C5A, 0x0231, 0x3920, 0x0084, 0x1C0D, 0x011B, 0x0E08,
                                     0x0F09, 0x3B00, 0x5900}));
}

TEST(HeadlessBackend, OneInputEventPerPollAndAClickIsPressAndRelease) {
    HeadlessBackend backend;
    Keyboard keyboard;
    MouseDriver mouse;
    backend.type("ab");
    backend.rightClick(4, 7, SHIFT_RIGHT);
    backend.pollInput(keyboard, mouse);
    EXPECT_EQ(readKey(keyboard), 'a');
    EXPECT_FALSE(keyPressed(keyboard));
    // This poll brings 'b', the next one the press of the button; the release needs a poll of its
    // own.
    backend.pollInput(keyboard, mouse);
    backend.pollInput(keyboard, mouse);
    EXPECT_EQ(mouse.buttons, 2);
    EXPECT_EQ(mouse.pressCount[1], 1);
    // The driver reports positions in units of 8 to a cell: cell 4, 7 becomes 32, 56. Index 1 is
    // the right button.
    EXPECT_EQ(mouse.lastPressX[1], 32);
    EXPECT_EQ(mouse.lastPressY[1], 56);
    EXPECT_EQ(keyboard.shiftFlags, SHIFT_RIGHT);
    backend.pollInput(keyboard, mouse);
    EXPECT_EQ(mouse.buttons, 0);
    EXPECT_EQ(backend.pendingEvents(), 0);
}

TEST(HeadlessBackend, WaitingUsesUpIdleTimeAndFailsWhenTheScriptHasRunDry) {
    HeadlessBackend backend;
    Keyboard keyboard;
    MouseDriver mouse;
    backend.idle(120);
    backend.type("x");
    backend.waitForInput(50);
    backend.pollInput(keyboard, mouse);  // still idle: nothing arrives
    EXPECT_FALSE(keyPressed(keyboard));
    backend.waitForInput(50);
    // Only 20 of the 120 ms are left after two waits of 50, so this wait ends early at 120 instead
    // of 150.
    backend.waitForInput(50);
    EXPECT_EQ(backend.elapsedMs(), 120);
    backend.waitForInput(50);  // input pending: no time passes
    EXPECT_EQ(backend.elapsedMs(), 120);
    backend.pollInput(keyboard, mouse);
    EXPECT_TRUE(keyPressed(keyboard));
    EXPECT_THROW(backend.waitForInput(50), ScriptRunDry);
    backend.sleepMs(2000);  // sleeping needs no script
    EXPECT_EQ(backend.milliseconds(), 2120);
}

TEST(HeadlessBackend, SleepingUsesUpScriptedIdleTimeAndEndlessSleepingFails) {
    HeadlessBackend backend;
    backend.idle(1000);
    backend.idle(1000);
    backend.type("x");
    // Uses up the first idle second and half of the second. The wait then stops after the
    // remaining 500 ms, since a key is due, and the total is 2000.
    backend.sleepMs(1500);
    backend.waitForInput(1000);
    EXPECT_EQ(backend.elapsedMs(), 2000);
    EXPECT_EQ(backend.pendingEvents(), 1);

    HeadlessBackend spinning;
    // A loop that only sleeps never waits for input, so this limit on time without a script is
    // what ends it.
    spinning.setDryTimeLimitMs(10'000);
    EXPECT_THROW(for (;;) spinning.sleepMs(100), ScriptRunDry);
}

TEST(HeadlessBackend, LookingForInputNeverBlocksButEndlessLookingFails) {
    HeadlessBackend backend;
    // A wait of 0 ms only looks for input. A hundred in a row are accepted, but a loop without end
    // has to fail instead of hanging the test.
    for (int i = 0; i < 100; ++i) backend.waitForInput(0);  // the program still holds keys
    EXPECT_EQ(backend.elapsedMs(), 0);
    EXPECT_THROW(for (;;) backend.waitForInput(0), ScriptRunDry);

    // A program that reads the keys it holds waits for real again in between.
    HeadlessUi h;
    // An extended key is read in two parts, first 0 and then the scan code, so one readKey leaves
    // something waiting.
    injectKey(h.ui.keyboard, 0x3B00);
    EXPECT_EQ(readKey(h.ui), 0);
    releaseTimeSlice(h.ui);  // the scan code still waits: no ScriptRunDry
    EXPECT_EQ(readKey(h.ui), 0x3B);
    EXPECT_THROW(releaseTimeSlice(h.ui), ScriptRunDry);
}

TEST(HeadlessBackend, VirtualClockRunsThroughDaysMonthsAndYears) {
    HeadlessBackend backend;
    EXPECT_EQ(backend.now().year, 2000);
    DateTime start;
    start.year = 2023;
    start.month = 12;
    start.day = 31;
    start.hour = 23;
    start.minute = 59;
    start.second = 59;
    backend.setStartTime(start);
    // 23:59:59 plus 1.25 seconds carries through every field into the new year and leaves 25
    // hundredths.
    backend.sleepMs(1250);
    const DateTime t = backend.now();
    EXPECT_EQ(t.year, 2024);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.second, 0);
    EXPECT_EQ(t.hundredths, 25);
    EXPECT_EQ(t.weekday, 1);  // Monday
    // The sleeps below add up to 59 days without a script, so the limit is raised to 60. The
    // product does not fit into 32 bits, hence int64_t.
    backend.setDryTimeLimitMs(int64_t{60} * 86'400'000);
    // 59 days after 1 January is 29 February, as 2024 is a leap year.
    for (int day = 0; day < 59; ++day) backend.sleepMs(86'400'000);
    EXPECT_EQ(backend.now().month, 2);
    EXPECT_EQ(backend.now().day, 29);
}

TEST(HeadlessBackend, InspectionsRunWhenTheProgramPollsThere) {
    HeadlessUi h;
    std::string seen;
    writeText(h.ui.screen, "vorher");
    // Only queued here; it runs inside readKey, when the polls reach it ahead of the key.
    h.backend.inspect([&] { seen = screenRow(h.ui, 1); });
    h.backend.type("x");
    EXPECT_EQ(readKey(h.ui), 'x');
    EXPECT_EQ(seen, "vorher");
    EXPECT_EQ(h.backend.pendingEvents(), 0);
}

TEST(HeadlessBackend, EndProgramThrowsTheExitCodeAndRowsAndBeepsAreRecorded) {
    HeadlessBackend backend;
    backend.setAvailableRows(43);
    EXPECT_EQ(backend.availableRows(), 43);
    backend.beep(440, 30);
    EXPECT_EQ(backend.beeps(), (std::vector<RecordedBeep>{{440, 30}}));
    try {
        // Must throw and not return, otherwise FAIL is reached.
        backend.endProgram(7);
        FAIL();
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.code, 7);
    }
}

TEST(HeadlessUiHarness, ReadsRowsAsUtf8AndFindsText) {
    HeadlessUi h;
    EXPECT_TRUE(h.ui.mouse.mousePresent);
    Screen& s = h.ui.screen;
    gotoXY(s, 3, 2);
    s.attribute = 0x1E;
    writeText(s, cp437("Größe ═ ▲"));
    // The NUL in the last column would stop the trimming of trailing blanks if it were not read as
    // a blank.
    putCell(s, 80, 3, Cell{0, 0x07});
    EXPECT_EQ(screenRow(h.ui, 2), "  Größe ═ ▲");
    EXPECT_EQ(screenRow(h.ui, 2, 1, 4), "  Gr");
    EXPECT_EQ(screenRow(h.ui, 3), "");  // a NUL cell reads as blank
    EXPECT_EQ(screenText(h.ui, 1, 3), "\n  Größe ═ ▲\n\n");
    // 25 rows, each with a line end: 24 empty ones, and the written row plus 1.
    EXPECT_EQ(screenText(h.ui).size(), 24 + std::string("  Größe ═ ▲").size() + 1);
    EXPECT_EQ(attributeAt(h.ui, 3, 2), 0x1E);
    EXPECT_EQ(characterAt(h.ui, 5, 2), 0x94);
    // Columns count cells, not UTF-8 bytes: the two-byte ö in column 5 must not push the match
    // from 6 to 7.
    const ScreenPosition p = findOnScreen(h.ui, "ße");
    EXPECT_EQ(p.column, 6);
    EXPECT_EQ(p.row, 2);
    EXPECT_FALSE(findOnScreen(h.ui, "fehlt").found());
}

}  // namespace
}  // namespace rz
