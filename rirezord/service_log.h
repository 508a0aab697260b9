#pragma once
// The service's log: one line per event on a descriptor (standard error), each with the
// priority prefix that journald reads ("<6>" info, "<4>" warning, "<3>" error), in UTF-8.
// Texts are handed over in code page 437, as the program keeps them.

#include <string>
#include <string_view>

#include "base/error_catalog_state.h"
#include "base/reporter.h"

namespace rz {

enum class LogPriority { Error = 3, Warning = 4, Info = 6 };

class ServiceLog {
  public:
    explicit ServiceLog(int fd) : fd_(fd) {}
    /// Writes "<p>" + text + LF in one write; text is code page 437.
    void write(LogPriority priority, std::string_view text);
    void info(std::string_view text) { write(LogPriority::Info, text); }
    void warning(std::string_view text) { write(LogPriority::Warning, text); }
    void error(std::string_view text) { write(LogPriority::Error, text); }

  private:
    int fd_;
};

/// The domain code's reports as log lines: messages and file errors as warnings and errors
/// with the catalogue's texts; questions are answered no (nobody is there to answer them).
class LogReporter final : public Reporter {
  public:
    explicit LogReporter(ServiceLog& log) : log_(log) {}
    void message(MessageCode code, std::string_view detail = {}) override;
    bool dosError(int result, std::string_view name) override;
    bool askYesNo(std::string_view question, bool beep) override;
    /// The texts of the three reports above, for a caller that decides their priority itself.
    std::string messageText(MessageCode code, std::string_view detail = {});
    static std::string fileErrorText(int result, std::string_view name);
    static std::string questionText(std::string_view question);
    void progressLine(std::string_view) override {}
    void progressUpdate(std::string_view) override {}
    void progressMark(char) override {}

  private:
    ServiceLog& log_;
    ErrorCatalogState catalogue_;
};

}  // namespace rz
