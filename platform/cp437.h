#pragma once
// Code page 437 is the program's one text encoding: in memory, in files, on paper.
// Source literals are UTF-8 and pass through cp437() once; the terminal shows cells through
// cp437ToUnicode(), and typed UTF-8 comes back through unicodeToCp437().

#include <cstdint>
#include <string>
#include <string_view>

namespace rz {

/// The Unicode code point of a CP437 byte (all 256 glyphs, also 01h..1Fh; 00h maps to U+0000).
char32_t cp437ToUnicode(uint8_t code);

/// The CP437 byte of a code point; false when the character has no CP437 glyph.
bool unicodeToCp437(char32_t codePoint, uint8_t& code);

/// Converts UTF-8 text to CP437 bytes; characters without a glyph become '?'.
std::string cp437(std::string_view utf8);

/// Converts CP437 bytes to UTF-8 (for terminals and test expectations).
std::string cp437ToUtf8(std::string_view text);

/// Appends the UTF-8 encoding of a code point.
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace rz
