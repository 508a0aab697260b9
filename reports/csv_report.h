#pragma once
// The shown entries as CSV for other programs: UTF-8 with a byte-order mark, ";" between the
// fields, one header row, CR LF line ends, a field holding ";", a quote or a line end quoted
// (RFC 4180), dates as YYYY-MM-DD (empty for a date the calendar does not have) and amounts
// as the charge list shows them, with a decimal point. Texts from outside (names, numbers)
// that a spreadsheet would evaluate as a formula are marked as text (csvField). Written to a
// temporary file that replaces the target only when complete.
//
//     Typ;Tln;Teilnehmer;Datum;Uhrzeit;Rufnummer;Name;Dauer;Einheiten;Betrag;Währung;Proj.-Nr.;Projekt
//
// A report of several sites begins each row with the site ("Standort;Typ;...").

#include <string>
#include <string_view>

#include "reports/report_summary.h"

namespace rz {

constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr char CSV_SEPARATOR = ';';

/// field as a CSV field: unchanged, or in quotes with its quotes doubled when it holds ";", a
/// quote, CR or LF. A field that a spreadsheet would take for a formula, one beginning with
/// "=", "+", "-", "@", TAB or CR that is not a plain number such as "-0.13", gets a "'" in
/// front of its text (inside the quotes when it is quoted): "=HYPERLINK(...)" is read as
/// the text "'=HYPERLINK(...)", never evaluated.
std::string csvField(std::string_view field);

/// Writes the CSV to fileName. Returns the I/O result of reading the entries or of writing the
/// file; on any error the target is left as it was.
int writeCsvReport(const std::string& fileName, const ReportInput& input);

}  // namespace rz
