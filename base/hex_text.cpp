/*
 * Formats numbers as hex of fixed width; masking first keeps the digits within the small buffers.
 */
#include "base/hex_text.h"

#include <cstdio>

namespace rz {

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

}  // namespace rz
