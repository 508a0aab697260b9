/*
 * Overwrites digits from the end backwards until the count is used up: "0171 2345" shortened by 3
 * gives "0171 2xxx".
 */
#include "charges/shortened_number.h"

namespace rz {

std::string shortenedNumber(std::string_view number, int digits) {
    std::string text(number);
    for (auto c = text.rbegin(); c != text.rend() && digits > 0; ++c) {
        if (*c < '0' || *c > '9') continue;
        *c = 'x';
        --digits;
    }
    return text;
}

}  // namespace rz
