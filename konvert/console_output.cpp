#include "konvert/console_output.h"

#include <string>

#include "platform/cp437.h"
#include "ui/window.h"

namespace rz {
namespace {

constexpr std::string_view ANSI_BOLD = "\x1b[1m";
constexpr std::string_view ANSI_NORMAL = "\x1b[0m";
constexpr std::string_view ANSI_CLEAR = "\x1b[H\x1b[2J";
constexpr std::string_view BELL = "\a";

void emitControl(ConsoleOutput& out, std::string_view sequence) {
    if (out.terminal) out.emit(sequence);
}

}  // namespace

void writeText(ConsoleOutput& out, std::string_view text) {
    if (out.terminal)
        out.emit(cp437ToUtf8(text));
    else
        out.emit(text);
}

void endLine(ConsoleOutput& out) {
    out.emit("\n");
}

void writeLine(ConsoleOutput& out, std::string_view text) {
    writeText(out, text);
    endLine(out);
}

void writeCentredLine(ConsoleOutput& out, std::string_view text) {
    text = text.substr(0, CONSOLE_WIDTH);
    int column = centredColumn(CONSOLE_WIDTH, static_cast<int>(text.size()));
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

}  // namespace rz
