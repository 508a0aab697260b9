/*
 * Cuts typed text at its separators, turns each piece into a number and range-checks all of them
 * before narrowing to bytes. A missing separator ends the reading at once.
 */
#include "base/typed_date.h"

#include "base/number_input.h"

namespace rz {

namespace {

// The decimal value of one part, or -1 when it is no number.
int numberOf(std::string_view text) {
    int value = 0;
    // -1 lies below every lower bound checked here, so an unreadable part fails the same test as
    // one out of range.
    return readWholeNumber(text, value) ? value : -1;
}

bool inRange(int value, int low, int high) {
    return value >= low && value <= high;
}

}  // namespace

std::optional<TypedDate> readTypedDate(std::string_view text) {
    const size_t firstDot = text.find('.');
    if (firstDot == std::string_view::npos) return std::nullopt;
    // Positions found in rest count from behind the first dot: "1.2.98" leaves "2.98", with the
    // second dot at 1.
    const std::string_view rest = text.substr(firstDot + 1);
    const size_t secondDot = rest.find('.');
    if (secondDot == std::string_view::npos) return std::nullopt;
    const int day = numberOf(text.substr(0, firstDot));
    const int month = numberOf(rest.substr(0, secondDot));
    const int year = numberOf(numberField(rest.substr(secondDot + 1), 2));
    // The year needs no upper bound: two characters give at most 99, which fits the byte.
    if (!inRange(day, 1, 31) || !inRange(month, 1, 12) || year < 0) return std::nullopt;
    return TypedDate{static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month),
                     static_cast<std::uint8_t>(year)};
}

std::optional<TypedTime> readTypedTime(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const int hour = numberOf(text.substr(0, colon));
    const int minute = numberOf(numberField(text.substr(colon + 1), 2));
    if (!inRange(hour, 0, 23) || !inRange(minute, 0, 59)) return std::nullopt;
    return TypedTime{static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(minute)};
}

}  // namespace rz
