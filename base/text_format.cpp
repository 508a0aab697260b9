/*
 * Turns numbers, dates and times into text. Decimals are scaled to a whole number, rounded with
 * halves away from zero, printed as plain digits and given their point afterwards, so the rounding
 * is settled before any text exists. Widths are minimum widths: shorter text is filled up on the
 * left, longer text is kept whole.
 */
#include "base/text_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace rz {
namespace {

constexpr int ROUNDING_DIGITS = 11;
// From this magnitude on, ROUNDING_DIGITS digits hold no place after the point to judge a half.
constexpr double SNAP_LIMIT = 1e10;
// The length of this table sets MAX_DECIMALS, and placesOf keeps each index within it.
constexpr double POWERS_OF_TEN[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr int MAX_DECIMALS = static_cast<int>(std::size(POWERS_OF_TEN)) - 1;

// The places that can be formatted: a count from a file (a dBase field's decimals) may be any.
int placesOf(int decimals) {
    return std::clamp(decimals, 0, MAX_DECIMALS);
}

std::string nonFiniteText(double value) {
    if (std::isnan(value)) return "nan";
    return value < 0 ? "-inf" : "inf";
}

// Zero or a negative width means no padding; converted directly, a negative one would become a
// huge size.
std::size_t widthOf(int width) {
    return width > 0 ? static_cast<std::size_t>(width) : 0;
}

}  // namespace

// Many decimal halves have no exact double: 1.005 * 100 gives 100.49999999999999, which would
// round to 100. Written with 11 significant digits and read back it is 100.5, which rounds to 101.
double scaledHalfAway(double value, int decimals) {
    const double scaled = value * POWERS_OF_TEN[placesOf(decimals)];
    // The comparison is negated so that NaN, which fails every comparison, leaves here too.
    if (!(std::fabs(scaled) < SNAP_LIMIT)) return std::round(scaled);
    char text[32];
    const std::to_chars_result end = std::to_chars(
        text, text + sizeof text, scaled, std::chars_format::scientific, ROUNDING_DIGITS - 1);
    double snapped = scaled;
    std::from_chars(text, end.ptr, snapped);
    return std::round(snapped);  // halves away from zero
}

std::string fixedText(double value, int width, int decimals) {
    decimals = placesOf(decimals);
    const double scaled = std::isfinite(value) ? scaledHalfAway(value, decimals) : value;
    // Checked again after scaling, because a large finite value can overflow to infinity when
    // multiplied.
    if (!std::isfinite(scaled)) return rightAligned(nonFiniteText(scaled), widthOf(width));
    char digits[320];  // the widest double has 309 digits before the point
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits,
                                                   std::fabs(scaled), std::chars_format::fixed, 0);
    std::string text(digits, end.ptr);
    const auto places = static_cast<std::size_t>(decimals);
    // Keeps a digit before the point: 0.05 with two decimals scales to 5, is filled up to "005"
    // and becomes "0.05".
    if (text.size() <= places) text.insert(0, places + 1 - text.size(), '0');
    if (places > 0) text.insert(text.size() - places, 1, '.');
    // The sign comes from the rounded value, so -0.001 with two decimals gives "0.00" without a
    // minus.
    if (scaled < 0) text.insert(0, 1, '-');
    return rightAligned(text, widthOf(width));
}

std::string rightAligned(std::string_view text, std::size_t width) {
    std::string result;
    if (text.size() < width) result.assign(width - text.size(), ' ');
    result += text;
    return result;
}

std::string zeroPadded(unsigned value, int width) {
    std::string text = std::to_string(value);
    if (text.size() < widthOf(width)) text.insert(0, widthOf(width) - text.size(), '0');
    return text;
}

std::string dateText(int day, int month, int year) {
    return std::to_string(day) + "." + std::to_string(month) + "." + std::to_string(year);
}

std::string paddedDateText(unsigned day, unsigned month, unsigned year) {
    return zeroPadded(day, 2) + "." + zeroPadded(month, 2) + "." + std::to_string(year);
}

// Day and month are filled with blanks, not zeros, so dates line up in columns: 5, 3, 97 gives "
// 5. 3.97".
std::string shortDateText(int day, int month, int year) {
    return rightAligned(std::to_string(day), 2) + "." + rightAligned(std::to_string(month), 2) +
           "." + rightAligned(std::to_string(year), 2);
}

std::string timeText(int hour, int minute) {
    return std::to_string(hour) + (minute < 10 ? ":0" : ":") + std::to_string(minute);
}

std::string connectionTimeText(unsigned hours, unsigned minutes, unsigned seconds) {
    return std::to_string(hours) + ":" + zeroPadded(minutes, 2) + ":" + zeroPadded(seconds, 2);
}

std::string intText(unsigned value, int width) {
    // The width is held to 0..10 before the conversion. Of the value only the low 16 bits are
    // shown, so 65537 gives "1".
    const size_t wanted = width > 10 ? 10 : static_cast<size_t>(width > 0 ? width : 0);
    return rightAligned(std::to_string(value & 0xFFFFu), wanted);
}

std::string todayText(const DateTime& now) {
    return paddedDateText(now.day, now.month, now.year);
}

}  // namespace rz
