#pragma once
// The converter's plain line output. All text handed in is CP437. On a terminal it goes out as
// UTF-8 with ANSI attributes; otherwise (a file, a pipe) as the CP437 bytes themselves, without
// any control sequences.

#include <functional>
#include <string_view>

namespace rz {

/// Width of the lines that centred text is placed in.
constexpr int CONSOLE_WIDTH = 80;

struct ConsoleOutput {
    bool terminal = false;
    /// Receives the bytes as they go out (the program writes them straight to its standard output).
    std::function<void(std::string_view)> emit;
};

void writeText(ConsoleOutput& out, std::string_view text);
void endLine(ConsoleOutput& out);
void writeLine(ConsoleOutput& out, std::string_view text);
/// Centres the text (cut to 80 characters) in an 80-column line and ends the line.
void writeCentredLine(ConsoleOutput& out, std::string_view text);
void setHighIntensity(ConsoleOutput& out, bool on);
void clearScreen(ConsoleOutput& out);
/// The low warning tone: the terminal bell; silent when the output is no terminal.
void beepLow(ConsoleOutput& out);

}  // namespace rz
