#include "base/hex_text.h"

#include <cstdio>

namespace rz {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string hexByte(unsigned value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value & 0xFFu);
    return text;
}

std::string hexWord(unsigned value) {
    char text[5];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFFu);
    return text;
}

HexValue parseHex(std::string_view text) {
    HexValue result;
    text = text.substr(0, 6);
    for (size_t i = 0; i < text.size(); ++i) {
        int digit = hexDigit(text[i]);
        if (digit < 0) {
            digit = 0;
            result.badPosition = static_cast<int>(i) + 1;
        }
        result.value = static_cast<uint16_t>(result.value * 16 + digit);
    }
    return result;
}

bool bitEquals(uint16_t value, int bit, bool flag) {
    const bool set = bit >= 0 && bit <= 15 && ((value >> bit) & 1u) != 0;
    return set == flag;
}

}  // namespace rz
