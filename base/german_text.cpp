/*
 * Prepares text for comparison one byte at a time, which relies on each letter being a single
 * CP437 byte.
 */
#include "base/german_text.h"

#include <cstdint>

namespace rz {

std::string upperCaseGerman(std::string_view text) {
    std::string result(text.substr(0, 255));
    for (char& c : result) {
        // Where char is signed, a byte such as 0x84 is negative and would match no case without
        // this cast.
        switch (static_cast<uint8_t>(c)) {
            case 0x84:  // ä
                c = static_cast<char>(0x8E);
                break;
            case 0x94:  // ö
                c = static_cast<char>(0x99);
                break;
            case 0x81:  // ü
                c = static_cast<char>(0x9A);
                break;
            default:
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
                break;
        }
    }
    return result;
}

// Blanks inside the text go too; tabs stay.
std::string removeBlanks(std::string_view text) {
    std::string result;
    for (char c : text)
        if (c != ' ') result += c;
    return result;
}

}  // namespace rz
