/*
 * Keeps waiting keys in a ring with an overflow deque behind it. The deque holds keys only while
 * the ring is full: readKey refills each slot it frees at once, so typing order is kept.
 */
#include "platform/keyboard.h"

namespace rz {

bool injectKey(Keyboard& keyboard, uint16_t keyWord) {
    // One slot stays empty so that head == tail can only mean an empty ring. With head 0 and tail
    // 15, next is 0 and the key is refused.
    const int next = (keyboard.tail + 1) % KEY_QUEUE_SLOTS;
    if (next == keyboard.head) return false;
    keyboard.queue[keyboard.tail] = keyWord;
    keyboard.tail = next;
    return true;
}

void typeKey(Keyboard& keyboard, uint16_t keyWord) {
    if (!keyboard.typedAhead.empty() || !injectKey(keyboard, keyWord))
        keyboard.typedAhead.push_back(keyWord);
}

bool keyPressed(const Keyboard& keyboard) {
    return keyboard.pendingScanCode >= 0 || keyboard.head != keyboard.tail;
}

uint8_t readKey(Keyboard& keyboard) {
    if (keyboard.pendingScanCode >= 0) {
        const auto scan = static_cast<uint8_t>(keyboard.pendingScanCode);
        keyboard.pendingScanCode = -1;
        return scan;
    }
    if (keyboard.head == keyboard.tail) return 0;
    const uint16_t word = keyboard.queue[keyboard.head];
    keyboard.head = (keyboard.head + 1) % KEY_QUEUE_SLOTS;
    // The slot just freed goes to the oldest key typed ahead.
    if (!keyboard.typedAhead.empty()) {
        injectKey(keyboard, keyboard.typedAhead.front());
        keyboard.typedAhead.pop_front();
    }
    const auto character = static_cast<uint8_t>(word & 0xFF);
    if (character == 0x00 || character == 0xE0) {
        // Word 4800h returns 0 now and leaves 48h for the next call, which takes it before the
        // ring.
        keyboard.pendingScanCode = word >> 8;
        return 0;
    }
    return character;
}

void flushKeys(Keyboard& keyboard) {
    keyboard.head = keyboard.tail = 0;
    keyboard.typedAhead.clear();
    keyboard.pendingScanCode = -1;
}

}  // namespace rz
