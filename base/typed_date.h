#pragma once
// Dates and times as the user types them into the menus: "DD.MM.JJ" and "HH:MM".

#include <cstdint>
#include <optional>
#include <string_view>

namespace rz {

struct TypedDate {
    std::uint8_t day = 0, month = 0, year = 0;  // year: the two typed digits
};

struct TypedTime {
    std::uint8_t hour = 0, minute = 0;
};

/// The day is the number before the first ".", the month the number before the next ".", the
/// year the number of the (at most) two characters after it, so "01.02.1998" is read with the
/// year 19. Every part is a whole number (blanks around it allowed); day 1..31, month 1..12.
/// Empty otherwise.
std::optional<TypedDate> readTypedDate(std::string_view text);

/// The hour is the number before ":", the minutes the number of the (at most) two characters
/// after it, each a whole number (blanks around it allowed); hour 0..23, minutes 0..59. Empty
/// otherwise.
std::optional<TypedTime> readTypedTime(std::string_view text);

}  // namespace rz
