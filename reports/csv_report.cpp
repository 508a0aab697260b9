#include "reports/csv_report.h"

#include "platform/dos_file.h"
#include "reports/export_frame.h"
#include "reports/report_row.h"
#include "reports/report_text.h"

namespace rz {

namespace {

bool needsQuotes(std::string_view field) {
    for (const char c : field)
        if (c == CSV_SEPARATOR || c == '"' || c == '\r' || c == '\n') return true;
    return false;
}

void append(std::string& line, std::string_view field) {
    if (!line.empty()) line += CSV_SEPARATOR;
    if (needsQuotes(field)) {
        line += csvField(field);
    } else {
        line += field;
    }
}

}  // namespace

std::string csvField(std::string_view field) {
    if (!needsQuotes(field)) return std::string(field);
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

int writeCsvReport(const std::string& fileName, const ReportInput& input) {
    ExportTextFile file(fileName);
    if (const int created = file.create(); created != IO_OK) return created;
    file.writeLine(std::string(UTF8_BYTE_ORDER_MARK) +
                   "Typ;Tln;Teilnehmer;Datum;Uhrzeit;Rufnummer;Name;Dauer;Einheiten;Betrag;"
                   "Währung;Proj.-Nr.;Projekt");
    const std::string currency = trimmedReportText(input.sources.costs.currencySymbol);
    const ReportRowMaker maker(input.sources);
    ReportRow row;
    std::string line;
    const int result = input.entries([&](const StoredEntry& entry) {
        maker.make(entry, row);
        line.clear();
        append(line, std::string_view(&row.type, 1));
        append(line, std::to_string(row.subscriber));
        append(line, *row.subscriberName);
        append(line, row.date);
        append(line, row.time);
        append(line, row.number);
        append(line, row.name);
        append(line, row.connectionTime);
        append(line, std::to_string(row.units));
        append(line, row.amount);
        append(line, currency);
        append(line, row.project != 0 ? std::to_string(row.project) : std::string());
        append(line, *row.projectName);
        file.writeLine(line);
    });
    if (result != IO_OK) {
        file.abandon();
        return result;
    }
    return file.close();
}

}  // namespace rz
