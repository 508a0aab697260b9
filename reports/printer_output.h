#pragma once
// The one printer output of the program that every print job uses: text in code page 437,
// lines ending with CR LF, pages ending with a form feed, on LPT1, LPT2 or the file
// "RIREZOR.PRN" (platform/printer_port.h). A job opens the output through the printer check,
// writes whole lines and single characters, and closes it; failures are shown under "Printer".
// The write functions pass their bytes as they are (the job's CR LF, form feeds, a form's own
// printer codes); a job passes text from files or the PBX through printableText
// (ui/printer_text.h) first, so that a control byte in a name is never obeyed.
// Also the overview print: the visible entries of the charge list, paged, with the sum and the
// filters in effect.

#include <functional>
#include <string>
#include <string_view>

#include "base/reporter.h"
#include "charges/entry_store.h"
#include "charges/filter_settings.h"
#include "charges/subscriber_table.h"
#include "config/config_state.h"
#include "platform/printer_port.h"

namespace rz {

constexpr char FORM_FEED = '\x0C';
constexpr std::string_view PRINTER_LINE_END = "\r\n";
constexpr int OVERVIEW_RULE_LENGTH = 75;

struct PrinterOutput {
    PrinterTargets targets;  // the program sets them from printerTargetsFromEnvironment()
    PrinterPort port;
};

/// Starts a job on printer port printerPort (1..3): printerStatus(printerPort - 1), its code
/// reported as a DOS error under "Printer". True when the output is open and the job may print.
/// fileJob says whether a job on "RIREZOR.PRN" replaces the file or adds to it.
bool openPrinterOutput(Reporter& reporter, PrinterOutput& output, std::string& printerDevice,
                       int printerPort, FileJob fileJob = FileJob::Replace);

/// Write to the open output; after a failed write the job writes nothing more.
void writeText(PrinterOutput& output, std::string_view text);
void writeLine(PrinterOutput& output, std::string_view text = {});
void writeFormFeed(PrinterOutput& output);
/// True while every write of the job succeeded.
inline bool printerOk(const PrinterOutput& output) {
    return output.port.ioResult() == IO_OK;
}

/// count times the rule character "─" (C4 hexadecimal).
std::string printerRule(int count);

/// Ends a job: closes the output (for a print command: waits for it) and reports the job's
/// first failure under "Printer". True when the job was printed without failure.
bool closePrinterOutput(Reporter& reporter, PrinterOutput& output);

/// Prints the visible entries of store: listLine(v) is the 74-character list line of visible
/// line v (1-based). Page headers and footers every printerPageLines entries (no page breaks
/// when it is 0), then the total block with filteredSum, the filterDescription and a form
/// feed. The list lines, the currency symbol and the filter description are printed through
/// printableText. True when the job ran to its end.
bool printOverview(Reporter& reporter, PrinterOutput& output, ConfigState& config,
                   const EntryStore& store, const FilterSettings& filters,
                   const SubscriberTable& subscribers,
                   const std::function<std::string(int)>& listLine);

}  // namespace rz
