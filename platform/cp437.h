#pragma once
// Code page 437 is the program's one text encoding: in memory, in files, on paper.
// Source literals are UTF-8 and pass through cp437() once; the terminal shows cells through
// cp437ToUnicode(), and typed UTF-8 comes back through unicodeToCp437().

#include <cstdint>
#include <string>
#include <string_view>

namespace rz {

/// The euro: code page 858's byte for it. In code page 437 D5h is a box piece (╒) that no text of
/// the program uses, so the table below shows D5h as "€" everywhere text leaves in UTF-8, and a
/// typed "€" becomes D5h; files in code page 437 hold the byte.
constexpr uint8_t EURO_BYTE = 0xD5;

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
