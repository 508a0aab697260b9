#pragma once
// The print of the speed-dial directory: part 1 (the PBX's speed-dial numbers, entries 1..200),
// part 2 (the phone book, entries 201..400) or both, as a list of code, name and number.

#include "config/config_state.h"
#include "directory/speed_dial_directory.h"
#include "reports/printer_output.h"
#include "ui/ui.h"

namespace rz {

constexpr int SPEED_DIAL_RULE_LENGTH = 68;
constexpr int SPEED_DIAL_NAME_WIDTH = 33;
constexpr int SPEED_DIAL_NUMBER_WIDTH = 25;

/// One printed line of entry index (1..400): code, name and number, the name and the number
/// through printableText (ui/printer_text.h).
std::string speedDialLine(const SpeedDialDirectory& directory, int index);

/// Writes the listing of part (1 or 2): heading, one line per entry with a number, a form feed
/// and a line end each time pageLines lines are on the page (none when pageLines is 0), and a
/// final form feed unless the page was just ended.
void writeSpeedDialPart(PrinterOutput& output, const SpeedDialDirectory& directory, int part,
                        int pageLines);

/// In the current window (the print menu's): asks which part to print when both are present
/// ("Keine Kurzwahl gefunden" when none is) and prints it, or both listings in one job.
void printSpeedDial(Ui& ui, PrinterOutput& output, ConfigState& config,
                    const SpeedDialDirectory& directory);

}  // namespace rz
