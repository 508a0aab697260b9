#pragma once
// The character set of the user's locale, for text that leaves the program for other programs:
// konvert's messages and the print jobs handed to a print command. Inside the program text is
// code page 437 (platform/cp437.h); it is converted only on its way out.

#include <string>
#include <string_view>

namespace rz {

/// A character set's name upper-cased without '-' and '_', so that "utf8", "UTF-8" and "Utf_8"
/// compare equal ("UTF8").
std::string charsetKey(std::string_view name);

/// The character set of the locale that the environment names (LC_ALL, LC_CTYPE, LANG), as
/// nl_langinfo(CODESET) gives it after setlocale(LC_CTYPE, ""); the program's own locale is
/// not changed (the terminal may have switched it to UTF-8). Empty when the named locale is
/// not installed.
std::string environmentCodeset();

/// The character set that text for a locale with character set codeset is written in: "UTF-8"
/// for a UTF-8 locale, for one with only ASCII (the C locale: the German texts need more, and
/// the terminals and spoolers of today read UTF-8) and for an unknown (empty) one; else codeset.
std::string outputCharset(const std::string& codeset);

/// UTF-8 text in charset: unchanged for UTF-8; otherwise through the system's conversion,
/// characters that charset lacks approximated ("─" as "-") or as "?". A charset the system
/// does not know leaves the text in UTF-8 (better that than a part of it).
std::string utf8InCharset(const std::string& utf8, const std::string& charset);

}  // namespace rz
