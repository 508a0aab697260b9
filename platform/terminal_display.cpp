/*
 * Works out how the PC text screen looks on a terminal and which of its cells need writing. An
 * attribute byte goes through cellStyle, which takes its colours from terminalColour, and a
 * character byte goes through cellGlyph. A pair of screens goes through changedRuns, and
 * joinedRuns then merges the ordered runs it returns. The size functions pick a row count, check
 * that it fits and wrap a notice in case it does not. No state is kept between calls.
 */
#include "platform/terminal_display.h"

#include <algorithm>
#include <string_view>

#include "platform/cp437.h"

namespace rz {
namespace {

// DOS colour order: black, blue, green, cyan, red, magenta, brown, light grey.
constexpr int ANSI_OF_DOS[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Counts every byte but the continuation bytes (10xxxxxx), so the two bytes of "ö" count as one
// character.
size_t utf8Length(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The first `count` characters of UTF-8 text.
std::string utf8Prefix(std::string_view text, size_t count) {
    size_t i = 0;
    for (size_t seen = 0; i < text.size(); ++i) {
        // Stops at the lead byte of character count + 1, so the last character kept has all its
        // bytes: "nötig" with count 2 ends at i = 3, which is "nö".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count) break;
    }
    return std::string(text.substr(0, i));
}

}  // namespace

int terminalColour(int dosColour, int terminalColourCount) {
    const int ansi = ANSI_OF_DOS[dosColour & 7];
    // DOS 12 (bright red) has dark half 4, ANSI 1: it becomes 9 with 16 colours and 1 with 8.
    return (dosColour & 8) && terminalColourCount >= 16 ? ansi + 8 : ansi;
}

CellStyle cellStyle(uint8_t attribute, int terminalColourCount) {
    const int fg = attribute & 0x0F;
    const int bg = (attribute >> 4) & 0x07;
    CellStyle style;
    style.blink = (attribute & 0x80) != 0;
    // Attribute 1Eh (foreground 14, background 1) gives 11 on 4 with 16 colours, and 3 on 4 with
    // bold at 8. Below 8 colours both numbers stay -1 and it shows as bold and reverse.
    if (terminalColourCount >= 8) {
        style.foreground = terminalColour(fg, terminalColourCount);
        style.background = terminalColour(bg, terminalColourCount);
        style.bold = fg >= 8 && terminalColourCount < 16;
    } else {
        style.bold = fg >= 8;
        style.reverse = bg != 0;
    }
    return style;
}

char32_t cellGlyph(uint8_t character) {
    return character == 0 ? U' ' : cp437ToUnicode(character);
}

std::vector<CellRun> changedRuns(const ScreenImage& before, const ScreenImage& after) {
    std::vector<CellRun> runs;
    for (int row = 1; row <= after.rows; ++row) {
        int column = 1;
        while (column <= SCREEN_COLUMNS) {
            if (before.at(column, row) == after.at(column, row)) {
                ++column;
                continue;
            }
            const int start = column;
            while (column <= SCREEN_COLUMNS && !(before.at(column, row) == after.at(column, row))) {
                ++column;
            }
            // column already stands one past the run. Runs come out by row, then by column, the
            // order joinedRuns depends on.
            runs.push_back({row, start, column - start});
        }
    }
    return runs;
}

std::vector<CellRun> joinedRuns(const std::vector<CellRun>& runs, int gap) {
    std::vector<CellRun> joined;
    for (const CellRun& run : runs) {
        if (!joined.empty() && joined.back().row == run.row &&
            run.column - (joined.back().column + joined.back().length) <= gap) {
            // Runs at column 5 (length 2) and column 10 (length 1) have 3 cells between them; with
            // gap 3 or more they become column 5, length 6.
            joined.back().length = run.column + run.length - joined.back().column;
        } else {
            joined.push_back(run);
        }
    }
    return joined;
}

std::string withoutPadding(std::string_view sequence) {
    std::string result;
    for (size_t i = 0; i < sequence.size(); ++i) {
        if (sequence.compare(i, 2, "$<") == 0) {
            const size_t end = sequence.find('>', i);
            if (end != std::string_view::npos) {
                // The loop's ++i then steps over the '>'. A "$<" that is never closed is copied as
                // it stands.
                i = end;
                continue;
            }
        }
        result += sequence[i];
    }
    return result;
}

int availableRowsFor(int terminalLines) {
    // Fewer than 25 lines still yields 25; terminalLargeEnough reports such a terminal as too
    // small.
    if (terminalLines >= 50) return 50;
    if (terminalLines >= 43) return 43;
    return 25;
}

bool terminalLargeEnough(int columns, int lines, int screenRows) {
    return columns >= SCREEN_COLUMNS && lines >= std::max(screenRows, 25);
}

std::vector<std::string> tooSmallNotice(int columns, int lines, int screenRows) {
    const std::string text = "Das Terminal ist zu klein: nötig sind 80 x " +
                             std::to_string(std::max(screenRows, 25)) + " Zeichen, vorhanden " +
                             std::to_string(columns) + " x " + std::to_string(lines) +
                             ". Bitte das Fenster vergrößern.";
    // At least 1, so that a cut word keeps a character even when columns is 0 or negative.
    const size_t width = static_cast<size_t>(std::max(columns, 1));
    std::vector<std::string> result;
    std::string line;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(' ', pos);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(pos, end - pos);
        pos = end + 1;
        if (utf8Length(word) > width) word = utf8Prefix(word, width);
        // The 1 is the blank before the word. At width 20, "Das Terminal ist zu" has 19
        // characters, so "klein:" would make 26 and starts a new line.
        if (!line.empty() && utf8Length(line) + 1 + utf8Length(word) > width) {
            result.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) result.push_back(line);
    return result;
}

}  // namespace rz
