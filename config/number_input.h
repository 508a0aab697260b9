#pragma once
// Numbers typed into the input window, read as strictly as the settings need them: the whole
// text must be the number.

#include <string_view>

namespace rz {

/// Decimal digits only (no sign, no blanks, at most 9 digits).
bool readWholeNumber(std::string_view text, int& value);

/// An optional sign, digits, optionally a point followed by digits, optionally an exponent
/// ("E" or "e", an optional sign, digits); nothing else.
bool readRealNumber(std::string_view text, double& value);

/// The first 10 characters as readRealNumber reads them; when that fails, the same again with
/// the first comma replaced by a point, so that "0,5" reads as 0.5.
bool readDecimalInput(std::string_view text, double& value);

}  // namespace rz
