/*
 * Chooses a print job's character set and converts the job from code page 437 to it, with UTF-8 as
 * the step between.
 */
#include "platform/print_charset.h"

#include <cstdint>

#include "platform/cp437.h"
#include "platform/locale_charset.h"

namespace rz {

std::string charsetSetting(std::string_view value) {
    const std::string key = charsetKey(value);
    if (key == "CP437") return std::string(CHARSET_CP437);
    if (key == "UTF8") return std::string(CHARSET_UTF8);
    return {};
}

std::string printCharset(const std::string& target, const std::string& setting,
                         const std::string& localeCodeset) {
    if (!setting.empty()) return setting;
    const bool command = !target.empty() && target[0] == '|';
    return command ? outputCharset(localeCodeset) : std::string(CHARSET_CP437);
}

std::string printJobText(std::string_view job, const std::string& charset) {
    // This works because "CP437" is its own key; CHARSET_UTF8 would not match its key, which has
    // no hyphen.
    if (charsetKey(charset) == CHARSET_CP437) return std::string(job);
    std::string utf8;
    utf8.reserve(job.size() * 2);
    for (const char c : job) {
        const auto code = static_cast<uint8_t>(c);
        // ASCII bytes are the same in UTF-8; signed char values must become 80h to FFh before the
        // comparison.
        if (code < 0x80)
            utf8 += c;
        else
            appendUtf8(utf8, cp437ToUnicode(code));
    }
    return utf8InCharset(utf8, charset);
}

}  // namespace rz
