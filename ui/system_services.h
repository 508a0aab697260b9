#pragma once
// Small services used everywhere: idling, timeouts, waiting for keys, tones, shift state and a
// few text functions.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/date_time.h"
#include "ui/ui.h"

namespace rz {

void detectOs(Ui& ui);
/// Presents the screen, gives the processor back until input arrives or about 50 ms pass,
/// and takes the terminal's input into the keyboard queue and the mouse driver.
void releaseTimeSlice(Ui& ui);
uint32_t secondsOfYear(const DateTime& now);
uint32_t secondsOfYear(Ui& ui);
/// seconds 0 waits without timeout; the key or click that ended the wait is consumed.
void waitForKey(Ui& ui, int seconds);
void beepHigh(Ui& ui);
void beepLow(Ui& ui);
uint8_t shiftState(const Ui& ui);
bool keyPressed(Ui& ui);
/// One character of the keyboard queue (an extended key as 0, then its scan code).
uint8_t readKey(Ui& ui);

std::string hexByte(unsigned value);
std::string hexWord(unsigned value);
struct HexValue {
    uint16_t value = 0;
    int badPosition = 0;  // 1-based position of the last non-hex character, 0 = none
};
HexValue parseHex(std::string_view text);
/// a..z and ä ö ü (CP437) to upper case; ß and everything else unchanged.
std::string upperCaseGerman(std::string_view text);
std::string todayText(const DateTime& now);
std::string intText(unsigned value, int width);
std::string removeBlanks(std::string_view text);
bool bitEquals(uint16_t value, int bit, bool flag);

}  // namespace rz
