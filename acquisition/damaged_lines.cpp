/*
 * Files each damaged line and limits how often the user is told of one. keepDamagedLine is the way
 * in for a received line: it writes the record, reports a minute that has run out, then lets
 * noteDamagedLine decide whether this line is shown or counted. The DamagedLines state carries the
 * minute from call to call, and reportCountedDamagedLines can also be called without a new line.
 */
#include "acquisition/damaged_lines.h"

#include "base/message_code.h"
#include "base/text_format.h"
#include "platform/dos_file.h"

namespace rz {

DamagedLineShow noteDamagedLine(DamagedLines& state, int64_t nowMs) {
    // The end itself is outside the minute: after a line shown at 1000 ms, one at 60999 is counted
    // and one at 61000 is shown.
    if (state.countUntilMs != 0 && nowMs < state.countUntilMs) {
        ++state.counted;
        return DamagedLineShow::Counted;
    }
    state.countUntilMs = nowMs + DAMAGED_LINES_COUNT_MS;
    state.counted = 0;
    return DamagedLineShow::Line;
}

int takeCountedDamagedLines(DamagedLines& state, int64_t nowMs) {
    if (state.countUntilMs == 0 || nowMs < state.countUntilMs) return 0;
    const int counted = state.counted;
    // Clearing the end time as well as the count makes a second call return 0.
    state = DamagedLines{};
    return counted;
}

std::string visibleDamagedLine(std::string_view line) {
    static constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(line.size());
    for (const char c : line) {
        // Where char is signed, bytes from 80h up would be negative, pass the test below 20h and
        // be written as codes.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '<') {
            text += '<';
            text += HEX_DIGITS[byte >> 4];
            text += HEX_DIGITS[byte & 0x0F];
            text += '>';
        } else {
            text += c;
        }
    }
    return text;
}

std::string damagedLineRecord(const DateTime& when, std::string_view line) {
    const auto two = [](int value) { return zeroPadded(static_cast<unsigned>(value), 2); };
    return two(when.day) + "." + two(when.month) + "." + two(when.year % 100) + " " +
           two(when.hour) + ":" + two(when.minute) + ":" + two(when.second) + " " +
           visibleDamagedLine(line) + "\r\n";
}

bool appendDamagedLine(Reporter& reporter, const DateTime& when, std::string_view line) {
    DosFile file;
    int result = file.open(DAMAGED_LINES_NAME, OpenMode::Append);
    if (result == IO_FILE_NOT_FOUND) result = file.open(DAMAGED_LINES_NAME, OpenMode::Create);
    if (result == IO_OK) result = file.write(damagedLineRecord(when, line));
    const int closed = file.close();
    // The first error is the one reported; a failure of close counts only when open and write went
    // well.
    return reporter.dosError(result != IO_OK ? result : closed, DAMAGED_LINES_NAME);
}

std::string countedDamagedLinesText(int count) {
    return std::to_string(count) + " Zeilen, siehe " + DAMAGED_LINES_NAME;
}

void reportCountedDamagedLines(Reporter& reporter, DamagedLines& state, int64_t nowMs) {
    if (const int counted = takeCountedDamagedLines(state, nowMs); counted > 0)
        reporter.message(MessageCode::DamagedLinesCounted, countedDamagedLinesText(counted));
}

bool keepDamagedLine(Reporter& reporter, DamagedLines& state, int64_t nowMs, const DateTime& when,
                     std::string_view line) {
    appendDamagedLine(reporter, when, line);
    // Must come before noteDamagedLine, which sets the count to 0 when it begins a new minute; the
    // old count would be lost.
    reportCountedDamagedLines(reporter, state, nowMs);
    return noteDamagedLine(state, nowMs) == DamagedLineShow::Line;
}

}  // namespace rz
