#pragma once
// The print menu ("Druck - Menü"): the overview of the visible entries, the bill from a form
// template with its supplementary sheet, the speed-dial directory and the caller list of the
// memory extension.

#include "app/program.h"
#include "reports/printer_output.h"

namespace rz {

/// Runs the menu: D, R, K and A print (A only once a caller list was fetched, else message 26
/// and the menu stays) and then close it; F1 shows the print help; Enter, Esc and a right click
/// close it. A left click on an item's row acts as its key. The jobs print on the printer
/// output of output's targets.
void runPrintMenu(Program& program, PrinterOutput& output);

/// The same on the printer targets of the environment (RIREZOR_LPT1, RIREZOR_LPT2).
void runPrintMenu(Program& program);

}  // namespace rz
