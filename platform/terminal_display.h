#pragma once
// How the PC text screen is shown on a terminal: the DOS colours and the blink bit as terminal
// colours and attributes, the changed cells between two screens, the rows a terminal offers and
// the notice for a terminal that is too small. Pure functions; the terminal backend uses them.

#include <string>
#include <vector>

#include "platform/screen_image.h"

namespace rz {

/// What the terminal offers: its number of colours and of colour pairs.
struct TerminalColours {
    int colours = 0;
    int pairs = 0;
};

/// How one attribute byte is shown: colour pair (0 = the terminal's default, which the backend
/// makes white on black) and the video attributes.
struct CellStyle {
    int pair = 0;
    bool bold = false;     // bright foreground on a terminal without bright colours
    bool blink = false;    // attribute bit 7
    bool reverse = false;  // a background on a terminal without colours

    bool operator==(const CellStyle&) const = default;
};

/// A colour pair the backend defines at start: terminal colour numbers (ANSI order: 0 black,
/// 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white, +8 bright).
struct ColourPair {
    int pair;
    int foreground;
    int background;

    bool operator==(const ColourPair&) const = default;
};

/// The terminal colour of a DOS colour 0..15 (16 colours) or of its dark half (8 colours).
int terminalColour(int dosColour, int terminalColourCount);

/// The pairs to define on this terminal; empty without colours.
std::vector<ColourPair> colourPairs(TerminalColours terminal);

/// The style of an attribute byte (bits 0..3 foreground, 4..6 background, 7 blink).
CellStyle cellStyle(uint8_t attribute, TerminalColours terminal);

/// The character a cell shows: its CP437 glyph, a blank for 00h.
char32_t cellGlyph(uint8_t character);

/// A run of changed cells in one row (1-based, as the screen counts).
struct CellRun {
    int row;
    int column;
    int length;

    bool operator==(const CellRun&) const = default;
};

/// The runs of cells in rows 1..after.rows that differ between the two screens; an unchanged
/// screen gives none. Cursor position and visibility are not cells and are not compared.
std::vector<CellRun> changedRuns(const ScreenImage& before, const ScreenImage& after);

/// Rows of the high-resolution text mode on a terminal with this many lines: 50, 43 or 25.
int availableRowsFor(int terminalLines);

/// True when the terminal can show all rows of the screen.
bool terminalLargeEnough(int columns, int lines, int screenRows);

/// The notice shown instead of the screen on a terminal that is too small, as UTF-8 lines that
/// fit `columns` (words are wrapped; a word longer than a line is cut).
std::vector<std::string> tooSmallNotice(int columns, int lines, int screenRows);

}  // namespace rz
