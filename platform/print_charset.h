#pragma once
// The character set of a print job. Jobs are built as the PC's printers take them: code page
// 437, lines ending with CR LF, pages ending with a form feed. A printer device keeps that. A
// print command hands the job to a spooler of today (CUPS), whose text filter reads the
// locale's character set, so a command gets the job in that set (UTF-8 as a rule), as konvert
// writes its messages. RIREZOR_LPT1_CHARSET and RIREZOR_LPT2_CHARSET choose either way. The
// print file "RIREZOR.PRN" is always code page 437.

#include <string>
#include <string_view>

namespace rz {

inline constexpr std::string_view CHARSET_CP437 = "CP437";
inline constexpr std::string_view CHARSET_UTF8 = "UTF-8";

/// The character set that a RIREZOR_LPTn_CHARSET value names: CHARSET_CP437 for "CP437",
/// CHARSET_UTF8 for "UTF-8" or "UTF8", in any case. Empty for any other value (and for none):
/// the target's default then applies.
std::string charsetSetting(std::string_view value);

/// The character set of a job on target (a device path, or "|command"): setting when it names
/// one, else code page 437 for a device and outputCharset(localeCodeset) for a command.
std::string printCharset(const std::string& target, const std::string& setting,
                         const std::string& localeCodeset);

/// The bytes of a job (code page 437) in charset: unchanged for CP437; otherwise each byte from
/// 80h up becomes its character in charset (box rules and umlauts), while the ASCII bytes stay
/// as they are, so that CR LF, form feeds and a form's own printer codes keep their effect.
std::string printJobText(std::string_view job, const std::string& charset);

}  // namespace rz
