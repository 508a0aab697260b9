#pragma once
// The program's answer to a domain operation's reports: today's windows.

#include "base/reporter.h"
#include "ui/ui.h"

namespace rz {

class UiReporter final : public Reporter {
  public:
    explicit UiReporter(Ui& ui) : ui_(ui) {}
    void message(MessageCode code, std::string_view detail = {}) override;
    bool dosError(int result, std::string_view name) override;
    bool askYesNo(std::string_view question, bool beep) override;
    void progressLine(std::string_view text) override;
    void progressUpdate(std::string_view text) override;
    void progressMark(char mark) override;

  private:
    Ui& ui_;
};

}  // namespace rz
