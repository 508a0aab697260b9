#pragma once
// The shown entries as a spreadsheet workbook (.xlsx, written with libxlsxwriter): a sheet
// "Gespräche" with one row per entry and typed cells (numbers and names as text, so leading
// zeros stay; date and time as one date cell, empty for a date the calendar does not have;
// units as integers; the amount as a number with two decimals and the currency, and beside it
// "Betrag in Summe", what the sum takes of it (empty for the calls it does not take), so that
// the column adds up to the Gebührensumme), a frozen header row with an autofilter; a sheet
// "Übersicht" with the totals per subscriber, per project and per month (every month from the first
// to the last, then the entries "ohne gültiges Datum") and a chart of each over the key texts, made
// by the spreadsheet itself so that it follows the cells. Amounts are the charge list's to the
// cent. A report of several sites has the site in the first column of "Gespräche" and a table of
// the sites at the top of "Übersicht". The entries are read once. Written to a temporary file that
// replaces the target only when complete.

#include <cstdint>
#include <string>

#include "reports/report_summary.h"

namespace rz {

/// Rows of a sheet: the header and this many entries.
constexpr std::uint64_t WORKBOOK_MAX_ENTRIES = 1048575;
/// Result of writeXlsxReport when the entries do not fit into one sheet.
constexpr int WORKBOOK_TOO_MANY_ENTRIES = 1001;

/// Writes the workbook to fileName. Returns the I/O result (or WORKBOOK_TOO_MANY_ENTRIES); on
/// any error the target is left as it was.
int writeXlsxReport(const std::string& fileName, const ReportInput& input);

}  // namespace rz
