#pragma once
// Numbers typed into the input window. One rule for every numeric answer of the program: the
// blanks before and after the number are no error (every proposal the program writes into a
// field, such as " 1.00", reads back as its number); anything else around it is.

#include <cstddef>
#include <string_view>

namespace rz {

/// The part of an answer that holds a number read from its first `width` characters: the
/// blanks in front are skipped before the characters are counted.
std::string_view numberField(std::string_view text, std::size_t width);

/// Decimal digits only (no sign, at most 9 digits).
bool readWholeNumber(std::string_view text, int& value);

/// An optional sign, digits with an optional decimal point (".5" and "5." count), optionally an
/// exponent ("E" or "e", an optional sign, digits).
bool readRealNumber(std::string_view text, double& value);

/// The number field of 10 characters as readRealNumber reads it; when that fails, the same
/// again with the first comma replaced by a point, so that "0,5" reads as 0.5.
bool readDecimalInput(std::string_view text, double& value);

}  // namespace rz
