/*
 * Finds the character set for outgoing text and converts UTF-8 to it. outputCharset and
 * utf8InCharset compare names by charsetKey, so spelling variants count as equal.
 */
#include "platform/locale_charset.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cctype>

namespace rz {

std::string charsetKey(std::string_view name) {
    std::string key;
    for (const char c : name)
        if (c != '-' && c != '_')
            key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

std::string environmentCodeset() {
    const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return {};
    // Copied into a string before freelocale, after which the returned pointer may no longer be
    // valid.
    std::string codeset = nl_langinfo_l(CODESET, locale);
    freelocale(locale);
    return codeset;
}

std::string outputCharset(const std::string& codeset) {
    const std::string key = charsetKey(codeset);
    // The C locale's "ANSI_X3.4-1968" gets this key: '-' and '_' go, the dot stays.
    if (key.empty() || key == "UTF8" || key == "ANSIX3.41968" || key == "ASCII" || key == "USASCII")
        return "UTF-8";
    return codeset;
}

std::string utf8InCharset(const std::string& utf8, const std::string& charset) {
    if (charsetKey(charset) == "UTF8") return utf8;
    const iconv_t cd = iconv_open((charset + "//TRANSLIT").c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return utf8;
    // Room for four bytes per input byte plus 8. If iconv still runs out, it fails and the text
    // stays UTF-8.
    std::string result(utf8.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* out = result.data();
    size_t outLeft = result.size();
    const bool whole = iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    if (!whole) return utf8;
    result.resize(result.size() - outLeft);
    return result;
}

}  // namespace rz
