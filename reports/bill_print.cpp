/*
 * Prints a bill by passing a chosen form template line by line through fillFormLine to the
 * printer, then lists the entries that did not fit on a sheet of their own. The BillJob carries
 * the state from one template line to the next, and its nextEntry decides after the last line
 * whether the sheet is written and where it begins. A failure to choose or open something ends the
 * job before the first line is written.
 */
#include "reports/bill_print.h"

#include "base/message_code.h"
#include "reports/form_template.h"
#include "ui/beep.h"
#include "ui/error_catalog.h"
#include "ui/file_chooser.h"
#include "ui/input_window.h"
#include "ui/printer_text.h"
#include "ui/ui.h"
#include "ui/ui_clock.h"
#include "ui/ui_reporter.h"

namespace rz {

namespace {

constexpr std::uint8_t FORM_ATTRIBUTES = 0x20;  // archive: ordinary files
constexpr std::string_view SHEET_INDENT = "    ";

// The subscriber names as "$Tln" prints them: through printableText.
SubscriberTable printableSubscribers(const SubscriberTable& subscribers) {
    // Works on a copy, so the names in the caller's table keep their own characters.
    SubscriberTable printable = subscribers;
    for (SubscriberCode& code : printable.codes) code.name = printableText(code.name);
    return printable;
}

}  // namespace

// With first greater than last the loop does not run and the sheet has headings and rules alone,
// so printBill tests for entries left over before it calls this.
void writeSupplementarySheet(PrinterOutput& output, int first, int last,
                             const std::function<std::string(int)>& listLine) {
    const std::string rule = std::string(SHEET_INDENT) + printerRule(SHEET_RULE_LENGTH);
    writeLine(output);
    writeLine(output);
    writeLine(output, "                 Beiblatt zur Telefonabrechnung");
    writeLine(output, "                --------------------------------");
    writeLine(output);
    writeLine(output, std::string(SHEET_INDENT) +
                          "Typ   Tln    Datum/Uhrzeit        Rufnummer/Name       Einh.   Betrag");
    writeLine(output, rule);
    // printerOk is asked before each entry, so a failed printer ends a long list early. Each line
    // is cut to FORM_ENTRY_WIDTH before printableText converts it.
    for (int v = first; v <= last && printerOk(output); ++v)
        writeLine(output, std::string(SHEET_INDENT) +
                              printableText(listLine(v).substr(0, FORM_ENTRY_WIDTH)));
    writeLine(output, rule);
    writeFormFeed(output);
}

void printBill(Ui& ui, PrinterOutput& output, ConfigState& config, const EntryStore& store,
               const FilterSettings& filters, const SubscriberTable& subscribers,
               const std::function<std::string(int)>& listLine) {
    BillJob job;
    // The chooser's "no more files" status needs no clearing here: nothing else reads it.
    const std::string name = chooseFile(ui, FORM_MASK, FORM_ATTRIBUTES);
    // An empty name and the single character CHOOSER_ESCAPED both mean that there is no form to
    // open.
    if (name.empty() || name == std::string(1, CHOOSER_ESCAPED)) {
        showMessage(ui, MessageCode::NoFormFound);
        return;
    }
    FormTemplate form;
    if (!showDosError(ui, openFormTemplate(form, name), name)) {
        showMessage(ui, MessageCode::FormOpenFailed);
        return;
    }
    UiReporter reporter(ui);
    if (!openPrinterOutput(reporter, output, config.printerDevice, config.record.printerPort))
        return;

    // The template's own text goes to the printer as the user wrote it (printer codes
    // included); what the variables take from files goes through printableText.
    const SubscriberTable printable = printableSubscribers(subscribers);
    const FormValues values{todayText(ui),
                            filters,
                            printable,
                            printableText(config.record.currencySymbol),
                            store.visibleCount(),
                            store.filteredSum,
                            [&listLine](int v) { return printableText(listLine(v)); }};
    const FormDialog dialog{[&ui](std::string_view proposal, std::string_view prompt) {
                                return inputText(ui, proposal, prompt);
                            },
                            [&ui](MessageCode code) { showMessage(ui, code); }};
    std::string line;
    // printerOk stands first so that no further template line is read, and no prompt asked, once
    // the printer has failed.
    while (printerOk(output) && readFormLine(form, line))
        writeLine(output, fillFormLine(line, job, values, dialog));
    if (showDosError(ui, form.ioResult, name)) form.file.close();
    writeFormFeed(output);
    // With 12 visible entries and nextEntry at 10 the sheet lists 10 to 12; at 13 there is none.
    // The form feed before it starts the sheet on a new page.
    if (job.nextEntry <= store.visibleCount())
        writeSupplementarySheet(output, job.nextEntry, store.visibleCount(), listLine);
    closePrinterOutput(reporter, output);
    if (ui.settings.soundOn) beepHigh(ui);
}

}  // namespace rz
