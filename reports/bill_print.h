#pragma once
// The bill ("Rechnung"): a form template chosen by the user, copied to the printer with its
// prompt fields and variables filled in (reports/form_template.h), and the supplementary sheet
// ("Beiblatt") with the visible entries that did not fit into the template's "$*" lines.
// The template's text is printed as it stands; the list lines, subscriber names and currency
// symbol that the variables and the sheet print go through printableText (ui/printer_text.h).

#include <functional>
#include <string>

#include "charges/entry_store.h"
#include "charges/filter_settings.h"
#include "charges/subscriber_table.h"
#include "config/config_state.h"
#include "reports/printer_output.h"
#include "ui/ui.h"

namespace rz {

constexpr int SHEET_RULE_LENGTH = 71;

/// Writes the supplementary sheet of the visible entries first..last (listLine as for
/// printBill), ending with a form feed; no page breaks.
void writeSupplementarySheet(PrinterOutput& output, int first, int last,
                             const std::function<std::string(int)>& listLine);

/// Lets the user choose a "*.FRM" template (message 30 when there is none or the choice is
/// cancelled), opens it (its DOS error and message 31 when that fails) and the printer output,
/// and prints the template line by line, asking for its prompt fields and "$Betrag" on the way,
/// then a form feed, the supplementary sheet when visible entries are left, and closes the
/// output. listLine(v) is the 74-character list line of visible index v.
void printBill(Ui& ui, PrinterOutput& output, ConfigState& config, const EntryStore& store,
               const FilterSettings& filters, const SubscriberTable& subscribers,
               const std::function<std::string(int)>& listLine);

}  // namespace rz
