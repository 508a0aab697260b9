#pragma once
// Numbers as bills and exports show them to staff: where private calls are billed to employees,
// the called number is shown without its last digits (commonly three, as the works council
// agrees). The screen list, the charge file and the receive protocols keep the whole number,
// and directory names, sums and lookups are always taken from it.

#include <string>
#include <string_view>

namespace rz {

/// The largest number of digits a number can be shortened by; 0 means not at all.
constexpr int MAX_SHORTENED_DIGITS = 9;

/// number with its last `digits` decimal digits each replaced by "x" (blanks and other
/// characters stay where they are); a number of `digits` digits or fewer has all its digits
/// replaced. digits 0 or less gives the number unchanged. A text without digits, such as
/// "[-- privat --]", stays as it is.
std::string shortenedNumber(std::string_view number, int digits);

}  // namespace rz
