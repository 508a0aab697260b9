/*
 * Reads typed numbers in two steps: the syntax is checked by hand, then from_chars converts the
 * text. The check is needed because from_chars stops at the first character it cannot use and
 * still reports success. The skip helpers move a shared position forward, and a number is accepted
 * when that position has reached the end of the text.
 */
#include "base/number_input.h"

#include <charconv>
#include <string>

namespace rz {

namespace {

constexpr std::size_t MAX_WHOLE_DIGITS = 9;
constexpr std::size_t DECIMAL_INPUT_LENGTH = 10;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Advances past a run of digits; returns how many there were.
std::size_t skipDigits(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < text.size() && isDigit(text[pos])) ++pos;
    return pos - start;
}

void skipSign(std::string_view text, std::size_t& pos) {
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
}

// Text of nothing but blanks gives an empty view, which the readers refuse because it has no
// digits.
std::string_view withoutBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string_view numberField(std::string_view text, std::size_t width) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first, width);
}

bool readWholeNumber(std::string_view text, int& value) {
    text = withoutBlanks(text);
    std::size_t pos = 0;
    const std::size_t digits = skipDigits(text, pos);
    // Nine digits stay below the limit of a 32-bit int. Leading zeros count towards the nine.
    if (digits == 0 || pos != text.size() || digits > MAX_WHOLE_DIGITS) return false;
    return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
}

bool readRealNumber(std::string_view text, double& value) {
    text = withoutBlanks(text);
    std::size_t pos = 0;
    skipSign(text, pos);
    std::size_t digits = skipDigits(text, pos);
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        digits += skipDigits(text, pos);
    }
    // Digits on both sides of the point are added up, so a lone sign or point fails. This also
    // ensures that text is not empty when front() is called below.
    if (digits == 0) return false;
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        skipSign(text, pos);
        if (skipDigits(text, pos) == 0) return false;
    }
    if (pos != text.size()) return false;
    // from_chars reads independently of the locale; it takes no plus sign.
    if (text.front() == '+') text.remove_prefix(1);
    // A well-formed number can still fail here when it is too large for a double, such as "1E999".
    return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
}

bool readDecimalInput(std::string_view text, double& value) {
    std::string field(numberField(text, DECIMAL_INPUT_LENGTH));
    if (readRealNumber(field, value)) return true;
    const std::size_t comma = field.find(',');
    if (comma == std::string::npos) return false;
    // Only the first comma is replaced: "1,2,3" becomes "1.2,3" and is still refused.
    field[comma] = '.';
    return readRealNumber(field, value);
}

}  // namespace rz
