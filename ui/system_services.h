#pragma once
// Small services used everywhere: idling, timeouts, waiting for keys, tones, shift state and a
// few text functions. All texts are code page 437.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/date_time.h"
#include "ui/ui.h"

namespace rz {

constexpr int TIME_SLICE_MS = 50;

/// osKind 0 (the behaviour of the plain DOS host) and osName "Linux".
void detectOs(Ui& ui);
/// Presents the screen, gives the processor back until input arrives or about 50 ms pass
/// (not at all while keys wait in the queue), and takes the terminal's input into the
/// keyboard queue and the mouse driver.
void releaseTimeSlice(Ui& ui);
/// Seconds since the start of the year, counting 1 January at midnight as one full day
/// (February has 29 days when year mod 4 is 0). Restarts every year.
uint32_t secondsOfYear(const DateTime& now);
uint32_t secondsOfYear(Ui& ui);
/// seconds 0 waits without timeout. Keys typed before the call do not end it; the key or click
/// that ended the wait is consumed.
void waitForKey(Ui& ui, int seconds);
/// 1750 Hz / 250 Hz for 100 ms; callers decide whether to sound them (most ask soundOn).
void beepHigh(Ui& ui);
void beepLow(Ui& ui);
/// The keyboard's shift flags (platform/keyboard.h), from the last key or mouse event.
uint8_t shiftState(const Ui& ui);
/// True when a character is waiting in the keyboard queue; does not poll the terminal (only
/// releaseTimeSlice and readKey take new input).
bool keyPressed(Ui& ui);
/// One character of the keyboard queue (an extended key as 0, then its scan code); waits for
/// it when none is waiting (presenting the screen and taking input, but turning no mouse
/// buttons into keys).
uint8_t readKey(Ui& ui);

/// 2 upper-case hex digits of the low byte.
std::string hexByte(unsigned value);
/// 4 upper-case hex digits of the low 16 bits, high byte first.
std::string hexWord(unsigned value);
/// a..z and ä ö ü (CP437) to upper case; ß and everything else unchanged. At most 255
/// characters.
std::string upperCaseGerman(std::string_view text);
/// "DD.MM.YYYY".
std::string todayText(const DateTime& now);
std::string todayText(Ui& ui);
/// The low 16 bits of value in decimal, right-aligned in width characters when width > 0
/// (more digits widen it; at most 10 characters of padding).
std::string intText(unsigned value, int width);
std::string removeBlanks(std::string_view text);

}  // namespace rz
