/*
 * Reads a typed date or time by cutting the text at its separators and converting each part on its
 * own. An unusable part becomes -1, which lies below each accepted range, so the final check
 * refuses bad characters and bad values alike. The day is checked against 31 whatever the month.
 */
#include "app/typed_date.h"

namespace rz {

namespace {

constexpr int MAX_DIGITS = 3;  // enough for every valid part; longer numbers are wrong anyway

// The decimal value of text, or -1 when it is empty, too long or holds anything but digits.
int numberOf(std::string_view text) {
    // Three digits give at most 999, so the sum below cannot overflow.
    if (text.empty() || text.size() > MAX_DIGITS) return -1;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool inRange(int value, int low, int high) {
    return value >= low && value <= high;
}

}  // namespace

std::optional<TypedDate> readTypedDate(std::string_view text) {
    const size_t firstDot = text.find('.');
    if (firstDot == std::string_view::npos) return std::nullopt;
    const std::string_view rest = text.substr(firstDot + 1);
    const size_t secondDot = rest.find('.');
    if (secondDot == std::string_view::npos) return std::nullopt;
    const int day = numberOf(text.substr(0, firstDot));
    const int month = numberOf(rest.substr(0, secondDot));
    // At most two characters after the second dot are read, so the year is 0 to 99 and fits its
    // byte.
    const int year = numberOf(rest.substr(secondDot + 1, 2));
    if (!inRange(day, 1, 31) || !inRange(month, 1, 12) || year < 0) return std::nullopt;
    return TypedDate{static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month),
                     static_cast<std::uint8_t>(year)};
}

std::optional<TypedTime> readTypedTime(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const int hour = numberOf(text.substr(0, colon));
    // One digit is enough: "7:5" reads as five minutes past seven.
    const int minute = numberOf(text.substr(colon + 1, 2));
    if (!inRange(hour, 0, 23) || !inRange(minute, 0, 59)) return std::nullopt;
    return TypedTime{static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(minute)};
}

}  // namespace rz
