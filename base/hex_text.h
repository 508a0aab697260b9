#pragma once
// Bytes and words as the memory extension's protocol and the port windows write them: upper-case
// hex digits.

#include <cstdint>
#include <string>
#include <string_view>

namespace rz {

/// 2 upper-case hex digits of the low byte.
std::string hexByte(unsigned value);
/// 4 upper-case hex digits of the low 16 bits, high byte first.
std::string hexWord(unsigned value);
struct HexValue {
    uint16_t value = 0;
    int badPosition = 0;  // 1-based position of the last non-hex character, 0 = none
};
/// The first 6 characters as hex digits; a non-hex character counts 0. Wraps in 16 bits.
HexValue parseHex(std::string_view text);
/// True when bit (0..15) of value is set and flag is true, or clear and flag is false.
bool bitEquals(uint16_t value, int bit, bool flag);

}  // namespace rz
