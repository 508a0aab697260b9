#pragma once
// What a domain operation (a charge file load or rewrite, the configuration file, the log
// intake, the PBX line, the directory files, the exports) needs from the user while it works:
// a message, a file error, a yes/no question and progress text. The program answers with its
// windows (ui/ui_reporter.h); tests and the screenless receiver answer without a screen.
// Operations return what happened and never end the program themselves.

#include <string_view>

namespace rz {

enum class MessageCode : int;  // base/message_code.h

class Reporter {
  public:
    /// Message code of the catalogue; detail as the catalogue describes for that code.
    virtual void message(MessageCode code, std::string_view detail = {}) = 0;
    /// The I/O result of an operation on the file name: nothing for 0 (returns true), else the
    /// error is reported (returns false).
    virtual bool dosError(int result, std::string_view name) = 0;
    /// A question to be answered with yes (true) or no.
    virtual bool askYesNo(std::string_view question, bool beep) = 0;
    /// Progress text: a line of its own.
    virtual void progressLine(std::string_view text) = 0;
    /// Progress text that takes the place of the current progress line.
    virtual void progressUpdate(std::string_view text) = 0;
    /// One progress mark (a character per record of an export).
    virtual void progressMark(char mark) = 0;

  protected:
    ~Reporter() = default;
};

}  // namespace rz
