#pragma once
// How the PC text screen is shown on a terminal: the DOS colours and the blink bit as terminal
// colours and attributes, the changed cells between two screens, the terminal description's
// strings as they are sent, the rows a terminal offers and the notice for a terminal that is too
// small. Pure functions; the terminal backend uses them.

#include <string>
#include <string_view>
#include <vector>

#include "platform/screen_image.h"

namespace rz {

/// How one attribute byte is shown: terminal colour numbers (ANSI order: 0 black, 1 red,
/// 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white, +8 bright; -1 on a terminal without
/// colours) and the video attributes.
struct CellStyle {
    int foreground = -1;
    int background = -1;
    bool bold = false;     // bright foreground on a terminal without bright colours
    bool blink = false;    // attribute bit 7
    bool reverse = false;  // a background on a terminal without colours

    bool operator==(const CellStyle&) const = default;
};

/// The terminal colour of a DOS colour 0..15 (16 colours) or of its dark half (8 colours).
int terminalColour(int dosColour, int terminalColourCount);

/// The style of an attribute byte (bits 0..3 foreground, 4..6 background, 7 blink) on a
/// terminal with this many colours (0: none).
CellStyle cellStyle(uint8_t attribute, int terminalColourCount);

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

/// The runs with those of a row that lie at most `gap` cells apart joined into one: writing a few
/// unchanged cells again takes fewer bytes than moving the cursor over them.
std::vector<CellRun> joinedRuns(const std::vector<CellRun>& runs, int gap);

/// A string of the terminal description without its padding ("$<5>", "$<2*/>"): the delays
/// that old terminals needed after a command; terminals of today need none.
std::string withoutPadding(std::string_view sequence);

/// Rows of the high-resolution text mode on a terminal with this many lines: 50, 43 or 25.
int availableRowsFor(int terminalLines);

/// True when the terminal can show all rows of the screen.
bool terminalLargeEnough(int columns, int lines, int screenRows);

/// The notice shown instead of the screen on a terminal that is too small, as UTF-8 lines that
/// fit `columns` (words are wrapped; a word longer than a line is cut).
std::vector<std::string> tooSmallNotice(int columns, int lines, int screenRows);

}  // namespace rz
