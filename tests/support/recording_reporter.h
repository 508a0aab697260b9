#pragma once
// A reporter without a screen for tests: keeps every report as a line of text and answers the
// yes/no questions from a list (no when the list is used up).
//
//     RecordingReporter r;
//     r.answers = {true};
//     loadChargeFile(r, ...);
//     EXPECT_EQ(r.reports, (std::vector<std::string>{"message 33", ...}));

#include <deque>
#include <string>
#include <vector>

#include "base/reporter.h"

namespace rz {

class RecordingReporter final : public Reporter {
  public:
    /// "message N" or "message N: detail", "dosError N name", "ask question",
    /// "line text", "update text", "mark c".
    std::vector<std::string> reports;
    std::deque<bool> answers;

    void message(MessageCode code, std::string_view detail = {}) override;
    bool dosError(int result, std::string_view name) override;
    bool askYesNo(std::string_view question, bool beep) override;
    void progressLine(std::string_view text) override;
    void progressUpdate(std::string_view text) override;
    void progressMark(char mark) override;
};

}  // namespace rz
