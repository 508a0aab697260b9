#pragma once
// The converter's plain line output. All text handed in is CP437; it goes out in the character
// set of the locale (UTF-8 on every current system), whether to a terminal, a file or a pipe.
// Attributes, clearing and the bell are sent only to a terminal, as ANSI sequences. The bytes
// are collected and sent a few times a second, not once per progress mark.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace rz {

/// Width of the lines that centred text is placed in.
constexpr int CONSOLE_WIDTH = 80;
/// The collected output is sent at most this often while the converter writes; the clock is
/// looked at once per so many bytes (reading it per progress mark cost more than the mark).
constexpr int64_t CONSOLE_FLUSH_INTERVAL_MS = 250;
constexpr size_t CONSOLE_PACE_BYTES = 256;

struct ConsoleOutput {
    bool terminal = false;
    std::string codeset = "UTF-8";  // the locale's character set (nl_langinfo(CODESET))
    /// Collects the bytes (the program: the buffer of its standard output).
    std::function<void(std::string_view)> emit;
    /// Sends what emit collected; called by flushOutput and by the pace of the output.
    std::function<void()> flush;
    /// A steady clock in milliseconds that paces the flushes.
    std::function<int64_t()> milliseconds;
    int64_t lastFlushMs = 0;
    size_t bytesSinceClock = 0;
};

/// CP437 text in the character set codeset: UTF-8 for a UTF-8 locale and for one that has only
/// ASCII (the C locale); any other through the system's conversion, characters it lacks
/// approximated.
std::string localeText(std::string_view cp437Text, const std::string& codeset);

void writeText(ConsoleOutput& out, std::string_view text);
void endLine(ConsoleOutput& out);
void writeLine(ConsoleOutput& out, std::string_view text);
/// Centres the text (cut to 80 characters) in an 80-column line and ends the line.
void writeCentredLine(ConsoleOutput& out, std::string_view text);
void setHighIntensity(ConsoleOutput& out, bool on);
void clearScreen(ConsoleOutput& out);
/// The low warning tone: the terminal bell; silent when the output is no terminal.
void beepLow(ConsoleOutput& out);
/// Sends everything collected now (before waiting for a key, at the end).
void flushOutput(ConsoleOutput& out);

}  // namespace rz
