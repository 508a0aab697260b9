/*
 * Turns each report into one string at the end of reports, so a test can compare the whole
 * sequence in the order it came. Questions also use up answers from the front.
 */
#include "tests/support/recording_reporter.h"

namespace rz {

void RecordingReporter::message(MessageCode code, std::string_view detail) {
    std::string line = "message " + std::to_string(static_cast<int>(code));
    if (!detail.empty()) line += ": " + std::string(detail);
    reports.push_back(line);
}

// Result 0 is success and leaves no entry; another result is recorded and gives false.
bool RecordingReporter::dosError(int result, std::string_view name) {
    if (result == 0) return true;
    reports.push_back("dosError " + std::to_string(result) + " " + std::string(name));
    return false;
}

// The question is recorded before answers is looked at, so it appears even when the list is empty.
bool RecordingReporter::askYesNo(std::string_view question, bool) {
    reports.push_back("ask " + std::string(question));
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

void RecordingReporter::progressLine(std::string_view text) {
    reports.push_back("line " + std::string(text));
}

void RecordingReporter::progressUpdate(std::string_view text) {
    reports.push_back("update " + std::string(text));
}

void RecordingReporter::progressMark(char mark) {
    reports.push_back(std::string("mark ") + mark);
}

}  // namespace rz
