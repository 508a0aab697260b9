#pragma once
// Bytes and words as the memory extension's protocol and the port windows write them: upper-case
// hex digits.

#include <string>

namespace rz {

/// 2 upper-case hex digits of the low byte.
std::string hexByte(unsigned value);
/// 4 upper-case hex digits of the low 16 bits, high byte first.
std::string hexWord(unsigned value);

}  // namespace rz
