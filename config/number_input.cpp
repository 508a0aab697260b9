/*
 * Reads typed numbers in two steps: the text is first checked character by character against the
 * allowed form, then std::from_chars converts it. The check is needed because from_chars alone
 * would stop quietly at trailing characters and accept forms such as "inf". A false result leaves
 * the caller's value unchanged.
 */
#include "config/number_input.h"

#include <charconv>
#include <string>

namespace rz {

namespace {

// The largest nine-digit number, 999999999, fits a 32-bit int. Leading zeros count as digits.
constexpr size_t MAX_WHOLE_DIGITS = 9;
constexpr size_t DECIMAL_INPUT_LENGTH = 10;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Advances past a run of digits; false when there is none.
bool skipDigits(std::string_view text, size_t& pos) {
    const size_t start = pos;
    while (pos < text.size() && isDigit(text[pos])) ++pos;
    return pos > start;
}

}  // namespace

bool readWholeNumber(std::string_view text, int& value) {
    size_t pos = 0;
    // skipDigits fails on empty text; "12a" stops at position 2 of 3 and is refused.
    if (!skipDigits(text, pos) || pos != text.size() || pos > MAX_WHOLE_DIGITS) return false;
    return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
}

// Digits are required on both sides of the point, so ".5" and "5." fail. A well-formed number
// beyond the range of double, such as "1e400", is refused by from_chars.
bool readRealNumber(std::string_view text, double& value) {
    size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    if (!skipDigits(text, pos)) return false;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        if (!skipDigits(text, pos)) return false;
    }
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
        if (!skipDigits(text, pos)) return false;
    }
    if (pos != text.size()) return false;
    // from_chars reads independently of the locale; it takes no plus sign.
    if (text.front() == '+') text.remove_prefix(1);
    return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
}

bool readDecimalInput(std::string_view text, double& value) {
    std::string first(text.substr(0, DECIMAL_INPUT_LENGTH));
    if (readRealNumber(first, value)) return true;
    const size_t comma = first.find(',');
    if (comma == std::string::npos) return false;
    // Only the first comma changes: "1,234,5" becomes "1.234,5" and still fails.
    first[comma] = '.';
    return readRealNumber(first, value);
}

}  // namespace rz
