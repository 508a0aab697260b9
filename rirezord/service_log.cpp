/*
 * Writes prefixed UTF-8 lines to a descriptor and lets domain code report through them.
 * LogReporter builds its texts in functions of their own, and ServiceLog::write converts them, so
 * they must arrive in code page 437 and not converted already.
 */
#include "rirezord/service_log.h"

#include <unistd.h>

#include <string>

#include "base/error_texts.h"
#include "platform/cp437.h"

namespace rz {

void ServiceLog::write(LogPriority priority, std::string_view text) {
    // Control bytes of a damaged PBX line become their code page 437 glyphs, so that a log
    // line stays one line.
    const std::string line =
        "<" + std::to_string(static_cast<int>(priority)) + ">" + cp437ToUtf8(text) + "\n";
    // The result is dropped on purpose: a log that cannot be written does not hold up the service.
    [[maybe_unused]] const ssize_t n = ::write(fd_, line.data(), line.size());
}

std::string LogReporter::messageText(MessageCode code, std::string_view detail) {
    std::string text;
    // A message of several catalogue lines becomes one, joined by blanks.
    for (const std::string& line : messageLines(catalogue_, static_cast<int>(code), detail))
        text += (text.empty() ? "" : " ") + line;
    return text;
}

std::string LogReporter::fileErrorText(int result, std::string_view name) {
    return std::string(name) + ": " + dosErrorText(result, name);
}

std::string LogReporter::questionText(std::string_view question) {
    return std::string(question) + "- nein (ohne Bildschirm)";
}

void LogReporter::message(MessageCode code, std::string_view detail) {
    log_.warning(messageText(code, detail));
}

bool LogReporter::dosError(int result, std::string_view name) {
    // Result 0 is success: nothing is logged and the caller gets true.
    if (result == 0) return true;
    log_.error(fileErrorText(result, name));
    return false;
}

bool LogReporter::askYesNo(std::string_view question, bool) {
    log_.warning(questionText(question));
    return false;
}

}  // namespace rz
