#pragma once
// The export of the charge data for other programs: every stored entry, in store order and
// whatever the display filters say, as a dBase file or as a text file with ";" or TAB between
// the fields. The files take the name of the current charge file up to its first ".", upper-cased,
// with the extension ".DBF" or ".TXT", in the current folder, and replace older files of that
// name.
// They hold the values stored in the entries (units, the PBX's amount), not the amounts of the
// cost rules, and the project of the entry's number; the number without its last digits when
// the configuration shortens numbers (its directory name is still found from the whole number).

#include <string>
#include <string_view>

#include "base/reporter.h"
#include "charges/cost_settings.h"
#include "charges/entry_store.h"
#include "charges/subscriber_table.h"
#include "config/config_record.h"
#include "directory/speed_dial_directory.h"
#include "platform/date_time.h"
#include "reports/export_frame.h"
#include "ui/ui.h"

namespace rz {

constexpr std::string_view NO_PROJECT_TEXT = "(ohne Projektzuordnung)";
constexpr std::string_view UNKNOWN_NAME_TEXT = "-?-";

/// What the charge exports read.
struct ChargeExportSources {
    const EntryStore& store;
    const SubscriberTable& subscribers;
    const CostSettings& costs;   // unit cost, project rates, projects of directory entries
    const ConfigRecord& record;  // project names, shortenDigits
    const SpeedDialDirectory& directory;
};

/// The charge file's name without its folder, up to its first ".".
std::string chargeExportBaseName(std::string_view chargeFileName);

/// The name an export of the charge data is created under, which its window shows: the base
/// name followed by extension, upper-cased like the program's other fixed names.
std::string chargeExportFileName(const EntryStore& store, std::string_view extension);

/// Writes the dBase file of 13 fields (record length 129), dated today, with its progress (a
/// "D" per entry) and outcome.
[[nodiscard]] ExportResult writeChargesDbf(Reporter& reporter, const ChargeExportSources& sources,
                                           const DateTime& today);

/// Writes the text file: a header line and one line per entry, fields separated by separator,
/// CR LF line ends, no quoting; progress and outcome as writeChargesDbf.
[[nodiscard]] ExportResult writeChargesText(Reporter& reporter, const ChargeExportSources& sources,
                                            char separator);

/// writeChargesDbf in the window "Datenexport nach dBase". Returns false when the file could not
/// be created, true when the export ran to its end (its result shown, the extras menu then
/// closes).
bool exportChargesDbf(Ui& ui, const ChargeExportSources& sources);

/// writeChargesText in the window "Datenexport in Text"; the result as exportChargesDbf.
bool exportChargesText(Ui& ui, const ChargeExportSources& sources, char separator);

}  // namespace rz
