/*
 * Turns the visible entries of a store into a report file along one common path for all three
 * outputs. outputKind supplies what differs: title, extension, writer function and completion
 * text. exportReport opens the window and runs writeReport in it, which starts the progress and
 * hands the writer a function that visits the entries. The store is thus read only while the
 * writer runs, and the writer's result decides between abandoning and finishing.
 */
#include "reports/report_export.h"

#include <string_view>

#include "platform/dos_file.h"
#include "reports/charge_export.h"
#include "reports/csv_report.h"
#include "reports/export_frame.h"
#include "reports/html_report.h"
#include "reports/report_text.h"
#include "reports/xlsx_report.h"

namespace rz {

namespace {

struct OutputKind {
    std::string_view title;
    std::string_view extension;
    int (*write)(const std::string&, const ReportInput&);
    std::string_view completion;
};

OutputKind outputKind(ReportOutput output) {
    switch (output) {
        case ReportOutput::Workbook:
            return {"Export in Arbeitsmappe", ".XLSX", writeXlsxReport, "Export abgeschlossen."};
        case ReportOutput::Csv:
            return {"Export in CSV-Datei", ".CSV", writeCsvReport, "Export abgeschlossen."};
        // Html leaves the switch for the return below it, so the function ends with a value on
        // every path.
        case ReportOutput::Html:
            break;
    }
    return {"Bericht mit Diagrammen", ".HTML", writeHtmlReport, "Bericht abgeschlossen."};
}

}  // namespace

ExportResult writeReport(Reporter& reporter, const ReportSources& sources, const EntryStore& store,
                         const FilterSettings& filters, ReportOutput output, const DateTime& now) {
    const OutputKind kind = outputKind(output);
    const std::string name = chargeExportFileName(store, kind.extension);
    startExportProgress(reporter, name);
    const ReportInput input = entriesReportInput(
        sources, store.chargeFileName, reportFilterLine(filters, sources.subscribers),
        [&store, &reporter](const EntryVisitor& visit) {
            // Visible lines count from 1. An empty view visits nothing and still returns IO_OK, so
            // the writer then makes a report without entries.
            for (int v = 1; v <= store.visibleCount(); ++v) {
                visit(visibleEntry(store, v));
                reporter.progressMark('D');
            }
            return IO_OK;
        },
        now);
    const int result = kind.write(name, input);
    if (result != IO_OK) return abandonExport(reporter, result, name);
    return finishExport(reporter, result, name, kind.completion);
}

bool exportReport(Ui& ui, const ReportSources& sources, const EntryStore& store,
                  const FilterSettings& filters, ReportOutput output) {
    return runInExportWindow(ui, outputKind(output).title, [&](Reporter& reporter) {
        return writeReport(reporter, sources, store, filters, output, ui.backend.now());
    });
}

}  // namespace rz
