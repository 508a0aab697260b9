#pragma once
// The reports of the shown entries from the extras menu's data-export menu: the HTML report,
// the workbook and the CSV, in the current folder under the charge file's base name with the
// extension ".HTML", ".XLSX" or ".CSV", in the frame every export has (its window, the result
// and a completion text).

#include "base/reporter.h"
#include "charges/entry_store.h"
#include "charges/filter_settings.h"
#include "platform/date_time.h"
#include "reports/export_frame.h"
#include "reports/report_summary.h"
#include "ui/ui.h"

namespace rz {

enum class ReportOutput { Html, Workbook, Csv };

/// Writes the report of the visible entries of store, made at now, with the export's progress
/// (one "D" for every entry as the report takes it, as the other exports mark their records).
/// Any error is reported as one of the creation (NotCreated): nothing of the report is left
/// then.
[[nodiscard]] ExportResult writeReport(Reporter& reporter, const ReportSources& sources,
                                       const EntryStore& store, const FilterSettings& filters,
                                       ReportOutput output, const DateTime& now);

/// writeReport in its window. Returns false when it could not be written (the error shown, the
/// extras menu stays), true when it was (the menu then closes).
bool exportReport(Ui& ui, const ReportSources& sources, const EntryStore& store,
                  const FilterSettings& filters, ReportOutput output);

}  // namespace rz
