/*
 * Writes CP437 text in the locale's character set and paces the sending of the collected bytes.
 * Text and line ends pass through emit and are then counted by paceFlush, while control sequences
 * reach emit only on a terminal and stay uncounted. Pacing can hold the last bytes back, so a
 * caller that needs them visible must call flushOutput.
 */
#include "konvert/console_output.h"

#include <algorithm>
#include <string>

#include "platform/cp437.h"
#include "platform/locale_charset.h"
#include "ui/window.h"

namespace rz {
namespace {

constexpr std::string_view ANSI_BOLD = "\x1b[1m";
constexpr std::string_view ANSI_NORMAL = "\x1b[0m";
constexpr std::string_view ANSI_CLEAR = "\x1b[H\x1b[2J";
constexpr std::string_view BELL = "\a";

// Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
// unsigned, they fail the second. Empty text passes.
bool printableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

void emitControl(ConsoleOutput& out, std::string_view sequence) {
    if (out.terminal) out.emit(sequence);
}

void paceFlush(ConsoleOutput& out, size_t bytes) {
    if (!out.flush) return;
    out.bytesSinceClock += bytes;
    if (out.bytesSinceClock < CONSOLE_PACE_BYTES) return;
    out.bytesSinceClock = 0;
    // Without a clock the time stays 0, so while lastFlushMs is still 0 only flushOutput sends
    // anything.
    const int64_t now = out.milliseconds ? out.milliseconds() : 0;
    if (now - out.lastFlushMs < CONSOLE_FLUSH_INTERVAL_MS) return;
    out.flush();
    out.lastFlushMs = now;
}

}  // namespace

std::string localeText(std::string_view cp437Text, const std::string& codeset) {
    if (printableAscii(cp437Text)) return std::string(cp437Text);
    return utf8InCharset(cp437ToUtf8(cp437Text), outputCharset(codeset));
}

void writeText(ConsoleOutput& out, std::string_view text) {
    const std::string bytes = localeText(text, out.codeset);
    out.emit(bytes);
    paceFlush(out, bytes.size());
}

void endLine(ConsoleOutput& out) {
    out.emit("\n");
    paceFlush(out, 1);
}

void writeLine(ConsoleOutput& out, std::string_view text) {
    writeText(out, text);
    endLine(out);
}

void writeCentredLine(ConsoleOutput& out, std::string_view text) {
    text = text.substr(0, CONSOLE_WIDTH);
    int column = centredColumn(CONSOLE_WIDTH, static_cast<int>(text.size()));
    // Columns count from 1; the clamp keeps column - 1 from going negative and wrapping to a huge
    // size_t.
    if (column <= 0 || column >= CONSOLE_WIDTH) column = 1;
    writeText(out, std::string(static_cast<size_t>(column - 1), ' '));
    writeLine(out, text);
}

void setHighIntensity(ConsoleOutput& out, bool on) {
    emitControl(out, on ? ANSI_BOLD : ANSI_NORMAL);
}

void clearScreen(ConsoleOutput& out) {
    emitControl(out, ANSI_CLEAR);
}

void beepLow(ConsoleOutput& out) {
    emitControl(out, BELL);
}

void flushOutput(ConsoleOutput& out) {
    if (!out.flush) return;
    out.flush();
    if (out.milliseconds) out.lastFlushMs = out.milliseconds();
}

}  // namespace rz
