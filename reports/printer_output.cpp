/*
 * Sends text to the printer port and prints the overview of the visible entries. A job opens the
 * output, passes its text through the small writers and closes it. Opening and closing report
 * errors to the user; the writers return nothing, so a long job asks printerOk between lines.
 */
#include "reports/printer_output.h"

#include <cstdint>

#include "base/text_format.h"
#include "platform/cp437.h"
#include "reports/filter_description.h"
#include "ui/printer_text.h"

namespace rz {
namespace {

constexpr std::string_view PRINTER_NAME = "Printer";
constexpr std::string_view PAGE_INDENT = "    ";

void writePageHeader(PrinterOutput& output) {
    std::string header(PAGE_INDENT);
    header += "Typ   Tln     Datum/Uhrzeit      Rufnummer/Name    Dauer/TE   Betrag   Prj";
    writeLine(output, header);
    writeLine(output, std::string(PAGE_INDENT) + printerRule(OVERVIEW_RULE_LENGTH));
}

}  // namespace

bool openPrinterOutput(Reporter& reporter, PrinterOutput& output, std::string& printerDevice,
                       int printerPort, FileJob fileJob) {
    // The configured port is passed on one lower, so 1 becomes 0.
    const int code =
        printerStatus(output.port, printerDevice, output.targets, printerPort - 1, fileJob);
    return reporter.dosError(code, PRINTER_NAME);
}

void writeText(PrinterOutput& output, std::string_view text) {
    output.port.write(text);
}

void writeLine(PrinterOutput& output, std::string_view text) {
    // Text and line end are joined first and reach the port in one write.
    std::string line(text);
    line += PRINTER_LINE_END;
    output.port.write(line);
}

void writeFormFeed(PrinterOutput& output) {
    // FORM_FEED is a single character without a terminating zero, so the view needs the explicit
    // length 1.
    output.port.write(std::string_view(&FORM_FEED, 1));
}

std::string printerRule(int count) {
    // 0xC4 is the horizontal line character of CP437. The count must not be negative, as the cast
    // would make it a huge length.
    return std::string(static_cast<size_t>(count), '\xC4');
}

bool closePrinterOutput(Reporter& reporter, PrinterOutput& output) {
    // A print command's failure is known only once it has ended, so the output is closed
    // before the result is shown; a failed job does not stay open either.
    return reporter.dosError(output.port.close(), PRINTER_NAME);
}

bool printOverview(Reporter& reporter, PrinterOutput& output, ConfigState& config,
                   const EntryStore& store, const FilterSettings& filters,
                   const SubscriberTable& subscribers,
                   const std::function<std::string(int)>& listLine) {
    if (!openPrinterOutput(reporter, output, config.printerDevice, config.record.printerPort))
        return false;
    const int pageLines = config.record.printerPageLines;
    uint8_t page = 1;
    writePageHeader(output);
    // Stops at the first printer failure; the closing call below then still runs and reports its
    // result.
    for (int v = 1; v <= store.visibleCount() && printerOk(output); ++v) {
        writeLine(output, std::string(PAGE_INDENT) + printableText(listLine(v)));
        // Only entries count towards the page length, and 0 turns paging off. With 130 entries and
        // 60 per page, breaks follow entries 60 and 120, and the last page carries the total but
        // no page number.
        if (pageLines != 0 && v % pageLines == 0) {
            writeLine(output);
            writeLine(output,
                      std::string(PAGE_INDENT) + " Seite " + rightAligned(std::to_string(page), 3));
            ++page;
            writeFormFeed(output);
            writePageHeader(output);
        }
    }
    writeLine(output, std::string(PAGE_INDENT) + printerRule(OVERVIEW_RULE_LENGTH));
    writeLine(output, std::string(42, ' ') + cp437("Gebührensumme =      ") +
                          amountText(store.filteredSum, 8) +
                          rightAligned(printableText(config.record.currencySymbol), 3));
    writeLine(output);
    writeLine(output,
              std::string(PAGE_INDENT) + printableText(filterDescription(filters, subscribers)));
    // Ejects the last page, so the next job starts on a fresh sheet.
    writeFormFeed(output);
    return closePrinterOutput(reporter, output);
}

}  // namespace rz
