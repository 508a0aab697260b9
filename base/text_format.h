#pragma once
// The texts every screen, print and export writes numbers in: right alignment, figures with a
// fixed number of decimals, dates and times.
//
// Amounts are rounded the way a bill is: half a unit of the last place up, away from zero, on
// the decimal value. The doubles the program computes with only approximate that value (1.45 is
// stored as 1.44999…, and 1.45 × 0.5 as 0.72499…), so a figure is first taken to
// eleven significant digits - the precision six-byte reals keep even after a product of two of
// them - and the half is judged on that: 0.725 → 0.73, 0.125 → 0.13, -0.125 → -0.13.

#include <string>
#include <string_view>

#include "platform/date_time.h"

namespace rz {

/// value × 10^decimals rounded to a whole number by the rule above; decimals outside 0..9
/// count as the nearest of them.
double scaledHalfAway(double value, int decimals);

/// value with decimals places after the point (0..9; none and no "." for 0; more give 9, fewer
/// 0), rounded by the rule above and right-aligned in width characters (more characters widen
/// it). A result of zero has no sign; infinities and NaN are written "inf", "-inf" and "nan".
std::string fixedText(double value, int width, int decimals);

/// An amount of money: two decimals in width characters.
inline std::string amountText(double value, int width) {
    return fixedText(value, width, 2);
}

/// text with blanks in front up to width characters; a longer text stays whole.
std::string rightAligned(std::string_view text, std::size_t width);

/// The low 16 bits of value in decimal, right-aligned in width characters when width > 0
/// (more digits widen it; at most 10 characters of padding).
std::string intText(unsigned value, int width);

/// value in decimal with '0' in front up to width digits: zeroPadded(5, 2) = "05".
std::string zeroPadded(unsigned value, int width);

/// "5.3.1998": day, month and year in decimal without padding.
std::string dateText(int day, int month, int year);

/// "05.03.1998": day and month in two digits, the year as given.
std::string paddedDateText(unsigned day, unsigned month, unsigned year);

/// "DD.MM.YYYY" of the day of now.
std::string todayText(const DateTime& now);

/// " 5. 3.98": day, month and year each right-aligned in two places (more digits widen them).
std::string shortDateText(int day, int month, int year);

/// "9:05": the hour without padding, the minutes in two digits.
std::string timeText(int hour, int minute);

/// A connection time, "1:05:07": the hours without padding, minutes and seconds in two digits.
std::string connectionTimeText(unsigned hours, unsigned minutes, unsigned seconds);

}  // namespace rz
