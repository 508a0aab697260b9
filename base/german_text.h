#pragma once
// Names and numbers as the program compares them: German upper case and without blanks. All
// texts are code page 437.

#include <string>
#include <string_view>

namespace rz {

/// a..z and ä ö ü (CP437) to upper case; ß and everything else unchanged. At most 255
/// characters.
std::string upperCaseGerman(std::string_view text);
std::string removeBlanks(std::string_view text);

}  // namespace rz
