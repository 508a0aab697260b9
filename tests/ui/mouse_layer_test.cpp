/*
 * Checks the layer that turns mouse presses and motion into key words in the keyboard queue.
 * Scripted events first reach the keyboard and the mouse driver through deliverAll, and the
 * polling functions then take them from the driver, so a test that skipped delivery would find no
 * scripted press to poll. Positions are pixels, 8 to a character cell, counted from 0. One test
 * sets the driver's mickey counters directly to control motion without a script.
 */
#include "ui/mouse_layer.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/headless_ui.h"
#include "ui/key_input.h"

namespace rz {
namespace {

// Delivers every scripted event to the keyboard and the mouse driver.
void deliverAll(HeadlessUi& h) {
    while (h.backend.pendingEvents() > 0) h.backend.pollInput(h.ui.keyboard, h.ui.mouse.driver);
}

// Walks the ring from head up to, but not including, tail and wraps at KEY_QUEUE_SLOTS. Nothing is
// removed, so the keys stay queued for later calls.
std::vector<uint16_t> queuedKeys(Keyboard& keyboard) {
    std::vector<uint16_t> keys;
    for (int i = keyboard.head; i != keyboard.tail; i = (i + 1) % KEY_QUEUE_SLOTS)
        keys.push_back(keyboard.queue[i]);
    return keys;
}

TEST(MouseLayer, PressCountsWithThePositionOfTheLastPress) {
    HeadlessUi h;
    EXPECT_TRUE(h.ui.mouse.mousePresent);
    h.backend.leftClick(10, 3);
    h.backend.leftClick(29, 8);
    h.backend.rightClick(5, 5);
    deliverAll(h);
    // Asking for button 0 stores the position of its own last press, (29, 8), although the right
    // click at (5, 5) came later.
    EXPECT_TRUE(mousePressed(h.ui, 0));
    EXPECT_EQ(h.ui.mouse.mouseX, 29 * 8);
    EXPECT_EQ(h.ui.mouse.mouseY, 8 * 8);
    EXPECT_FALSE(mousePressed(h.ui, 0));  // the count was reset by asking
    EXPECT_FALSE(mousePressed(h.ui, 2));
    // Drops the right press that had not been asked for yet.
    clearMousePresses(h.ui);
    EXPECT_FALSE(mousePressed(h.ui, 1));
}

TEST(MouseLayer, ButtonsBecomeOneKeyPerPollLeftBeforeRightBeforeMiddle) {
    HeadlessUi h;
    h.backend.middleClick(1, 1);
    h.backend.rightClick(2, 2);
    h.backend.leftClick(3, 4);
    deliverAll(h);
    mouseButtonsToKeys(h.ui);
    EXPECT_EQ(h.ui.mouse.mouseX, 24);
    EXPECT_EQ(h.ui.mouse.mouseY, 32);
    mouseButtonsToKeys(h.ui);
    mouseButtonsToKeys(h.ui);
    mouseButtonsToKeys(h.ui);
    EXPECT_EQ(queuedKeys(h.ui.keyboard),
              (std::vector<uint16_t>{KEY_WORD_ENTER, KEY_WORD_ESC, KEY_WORD_SHIFT_F1}));
}

TEST(MouseLayer, MotionAccumulatesUntilItPassesTheThreshold) {
    HeadlessUi h;
    MouseLayer& m = h.ui.mouse;
    m.driver.mickeysX = 30;
    mouseToKeys(h.ui);
    // A key takes 12 from the sum: 30 leaves 18, then 6, which is too little for the third and
    // fourth polls to add a key.
    EXPECT_EQ(m.accumulatorX, 18);
    mouseToKeys(h.ui);
    EXPECT_EQ(m.accumulatorX, 6);
    mouseToKeys(h.ui);
    mouseToKeys(h.ui);
    EXPECT_EQ(queuedKeys(h.ui.keyboard), (std::vector<uint16_t>{KEY_WORD_RIGHT, KEY_WORD_RIGHT}));

    // Emptying the queue leaves the rest of 6 in the accumulator.
    flushKeys(h.ui.keyboard);
    m.driver.mickeysX = -20;  // -14 with the rest
    m.driver.mickeysY = -13;
    mouseToKeys(h.ui);  // horizontal first
    // The poll before gave its one key to Left, so the vertical -13 gives Up here and leaves -1.
    mouseToKeys(h.ui);
    m.driver.mickeysY = 24;  // 23 with the rest
    mouseToKeys(h.ui);
    mouseToKeys(h.ui);
    EXPECT_EQ(queuedKeys(h.ui.keyboard),
              (std::vector<uint16_t>{KEY_WORD_LEFT, KEY_WORD_UP, KEY_WORD_DOWN}));
    EXPECT_EQ(m.accumulatorX, -2);
    EXPECT_EQ(m.accumulatorY, 11);
}

TEST(MouseLayer, ButtonsComeBeforeMotionInTheChooserMode) {
    HeadlessUi h;
    h.backend.moveMouse(20, 0);  // 160 mickeys to the right
    h.backend.rightClick(20, 0);
    deliverAll(h);
    mouseToKeys(h.ui);
    mouseToKeys(h.ui);
    EXPECT_EQ(queuedKeys(h.ui.keyboard), (std::vector<uint16_t>{KEY_WORD_ESC, KEY_WORD_RIGHT}));
    // One Right key used 12 of the 160 mickeys; clearing drops the rest, which would otherwise
    // give another key on the next poll.
    clearMouseState(h.ui);
    EXPECT_EQ(h.ui.mouse.accumulatorX, 0);
    flushKeys(h.ui.keyboard);
    mouseToKeys(h.ui);
    EXPECT_FALSE(keyPressed(h.ui.keyboard));
}

TEST(MouseLayer, SpeedScalesTheMickeysAndRangeConfinesThePointer) {
    HeadlessUi h;
    setMouseSpeed(h.ui, 16, 0);
    setMouseRange(h.ui, 8, 8, 631, 22 * 8);
    // Row 30 would be pixel 240, but the range stops the pointer at 176, and the mickeys count
    // just the 168 pixels it really moved.
    h.backend.moveMouse(2, 30);
    deliverAll(h);
    readMouseState(h.ui);
    EXPECT_EQ(h.ui.mouse.mouseX, 16);
    EXPECT_EQ(h.ui.mouse.mouseY, 22 * 8);
    // From (8, 8), where the range put the pointer.
    EXPECT_EQ(h.ui.mouse.driver.mickeysX, (16 - 8) * 16 / 8);
    EXPECT_EQ(h.ui.mouse.driver.mickeysY, 22 * 8 - 8);
}

TEST(MouseLayer, WithoutADriverNothingHappens) {
    HeadlessUi h;
    h.ui.mouse.driver.installed = false;
    mouseInit(h.ui);
    EXPECT_FALSE(h.ui.mouse.mousePresent);
    h.backend.leftClick(10, 10);
    deliverAll(h);
    mouseButtonsToKeys(h.ui);
    mouseToKeys(h.ui);
    EXPECT_FALSE(mousePressed(h.ui, 0));
    EXPECT_FALSE(keyPressed(h.ui.keyboard));
    readMouseState(h.ui);
    EXPECT_EQ(h.ui.mouse.mouseY, 0);
}

TEST(MouseLayer, AFullKeyboardQueueDropsTheKeyButConsumesThePress) {
    HeadlessUi h;
    // Fills the queue until injectKey refuses. One slot stays free, because head equal to tail
    // means an empty queue.
    while (injectKey(h.ui.keyboard, 0x1E61)) {
    }
    h.backend.leftClick(1, 1);
    deliverAll(h);
    mouseButtonsToKeys(h.ui);
    EXPECT_EQ(queuedKeys(h.ui.keyboard), std::vector<uint16_t>(KEY_QUEUE_SLOTS - 1, 0x1E61));
    EXPECT_FALSE(mousePressed(h.ui, 0));
}

TEST(MouseLayer, PointerFlagNeedsOneHideAfterTwoShows) {
    HeadlessUi h;
    showMousePointer(h.ui);
    showMousePointer(h.ui);
    EXPECT_TRUE(h.ui.mouse.driver.pointerShown);
    hideMousePointer(h.ui);
    EXPECT_FALSE(h.ui.mouse.driver.pointerShown);
    showMousePointer(h.ui);
    mouseReset(h.ui);
    EXPECT_FALSE(h.ui.mouse.pointerShown);
}

}  // namespace
}  // namespace rz
