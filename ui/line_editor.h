#pragma once
// The one-line editor of the input window: a text of up to 255 characters scrolled through a
// 60-character field, insert and overwrite, the proposal on F3 and the ring of earlier inputs
// on Up and Down. The text being edited is always the history slot historyCurrent itself, so
// editing a recalled input changes that input.
//
// The editor draws into the input window's text area (the active window): the mode indicator
// in row 1, the field in row 5.

#include <cstdint>
#include <string>

#include "ui/ui.h"

namespace rz {

constexpr int VISIBLE_CHARS = 60;
constexpr int MODE_ROW = 1;
constexpr int FIELD_ROW = 5;

/// The state of one input: the proposal for F3 and the place of the cursor and of the shown
/// part. cursorPos is 1-based, 1 .. length + 1; the field shows the characters
/// firstVisible .. firstVisible + 59, and the cursor stands in field column
/// cursorPos - firstVisible + 1 (1..61, 61 being the cell behind the 60th shown character).
struct InputLine {
    std::string proposalText;
    int cursorPos = 1;
    int firstVisible = 1;
};

/// Printable ASCII and the German and technical characters ü ä Ä ö Ö Ü ß µ ° ⁿ ² (CP437).
bool allowedInputChar(uint8_t c);

/// The text being edited (history slot historyCurrent).
std::string& inputLineText(Ui& ui);

/// Writes the first 60 characters of the text from field column 1 in the current colours and
/// returns the column behind them.
int writeVisibleText(Ui& ui);

/// The mode indicator in row 1, ending in column 61: "[Einfügen]" in blue or "[Überschreiben]"
/// in red on light grey. fromColumn47 writes the insert form with five leading blanks, so that
/// it covers the longer overwrite form.
void writeModeIndicator(Ui& ui, bool fromColumn47);

/// One key: character is the key's character; for an extended key (character 0) scanCode is
/// its code. Enter, Esc and keys without meaning change nothing.
void editInputLine(Ui& ui, InputLine& line, uint8_t character, uint8_t scanCode);

/// The help window of the line editor (F1); closes on a key or a click.
void showInputHelp(Ui& ui);

}  // namespace rz
