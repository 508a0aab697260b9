#pragma once
// The keyboard queue as the PC BIOS keeps it: a ring of 16 key words (scan code high byte,
// character low byte) of which 15 can be filled, plus the shift flags. The mouse layer adds
// words with injectKey, which drops them when the ring is full, as the BIOS does. Keys from the
// terminal are never dropped: what does not fit waits behind the ring, in the order typed, and
// moves up as the ring empties (a paste arrives whole). readKey hands them out one character at
// a time.

#include <array>
#include <cstdint>
#include <deque>

namespace rz {

// Shift-state bits (BIOS keyboard flags).
constexpr uint8_t SHIFT_RIGHT = 0x01;
constexpr uint8_t SHIFT_LEFT = 0x02;
constexpr uint8_t SHIFT_CTRL = 0x04;
constexpr uint8_t SHIFT_ALT = 0x08;
constexpr uint8_t SHIFT_INSERT = 0x80;

constexpr int KEY_QUEUE_SLOTS = 16;

struct Keyboard {
    std::array<uint16_t, KEY_QUEUE_SLOTS> queue{};
    int head = 0;
    int tail = 0;
    std::deque<uint16_t> typedAhead;  // terminal keys that found the ring full, oldest first
    int pendingScanCode = -1;         // second half of an extended key already half read
    uint8_t shiftFlags = 0;           // from the modifiers of the last key or mouse event
};

/// Adds a key word behind those waiting in the ring; returns false (key dropped) when the ring
/// is full.
bool injectKey(Keyboard& keyboard, uint16_t keyWord);

/// Adds a key word that came from the terminal behind every key waiting; never drops it.
void typeKey(Keyboard& keyboard, uint16_t keyWord);

/// True when a character (or the second half of an extended key) can be read.
bool keyPressed(const Keyboard& keyboard);

/// Reads one character; an extended key (character 00h or E0h) arrives as 0, then its scan code.
/// Returns 0 when nothing is waiting (callers test keyPressed first).
uint8_t readKey(Keyboard& keyboard);

/// Throws away every waiting key, also those typed ahead behind the ring.
void flushKeys(Keyboard& keyboard);

}  // namespace rz
