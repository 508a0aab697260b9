#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <vector>

namespace rz {
namespace {

constexpr uint16_t KEY_A = 0x1E61;
constexpr uint16_t KEY_ENTER = 0x1C0D;
constexpr uint16_t KEY_F1 = 0x3B00;

// Every character readKey hands out until nothing is waiting.
std::vector<uint8_t> readAll(Keyboard& keyboard) {
    std::vector<uint8_t> characters;
    while (keyPressed(keyboard)) characters.push_back(readKey(keyboard));
    return characters;
}

std::vector<uint8_t> charactersOf(const std::vector<uint16_t>& words) {
    std::vector<uint8_t> characters;
    for (uint16_t word : words) {
        characters.push_back(static_cast<uint8_t>(word & 0xFF));
        if ((word & 0xFF) == 0) characters.push_back(static_cast<uint8_t>(word >> 8));
    }
    return characters;
}

TEST(Keyboard, TypedKeysBeyondTheRingWaitInOrder) {
    Keyboard keyboard;
    std::vector<uint16_t> typed;
    for (int i = 0; i < 200; ++i) typed.push_back(static_cast<uint16_t>(KEY_A + i % 26));
    typed.push_back(KEY_F1);  // an extended key still comes as 0 and its scan code
    typed.push_back(KEY_ENTER);
    for (uint16_t word : typed) typeKey(keyboard, word);
    EXPECT_EQ(readAll(keyboard), charactersOf(typed));
    EXPECT_TRUE(keyboard.typedAhead.empty());
}

TEST(Keyboard, InjectedKeysFindTheRingFullBehindTypedOnes) {
    // The mouse layer's keys are BIOS keys: dropped while the ring is full, also while
    // typed keys wait behind it.
    Keyboard keyboard;
    for (int i = 0; i < KEY_QUEUE_SLOTS + 2; ++i) typeKey(keyboard, KEY_A);
    EXPECT_FALSE(injectKey(keyboard, KEY_ENTER));
    EXPECT_EQ(readAll(keyboard), std::vector<uint8_t>(KEY_QUEUE_SLOTS + 2, 'a'));

    EXPECT_TRUE(injectKey(keyboard, KEY_ENTER));  // room again
    typeKey(keyboard, KEY_A);
    EXPECT_EQ(readAll(keyboard), (std::vector<uint8_t>{0x0D, 'a'}));
}

TEST(Keyboard, FlushThrowsAwayTheKeysTypedAheadToo) {
    Keyboard keyboard;
    for (int i = 0; i < 40; ++i) typeKey(keyboard, KEY_F1);
    readKey(keyboard);  // the first half of F1
    flushKeys(keyboard);
    EXPECT_FALSE(keyPressed(keyboard));
    typeKey(keyboard, KEY_ENTER);
    EXPECT_EQ(readAll(keyboard), std::vector<uint8_t>{0x0D});
}

}  // namespace
}  // namespace rz
