#pragma once
// The HTML report of the shown entries: one self-contained HTML5 file in UTF-8 (inline CSS and
// SVG, no script, nothing fetched from elsewhere) with the title, period and filter line, the
// totals, tables and charts per subscriber, project and month, the tariff-time distribution, the
// ten most expensive numbers and the calls themselves. The entries are read once; the file is
// written to a temporary file that replaces the target only when complete.
//
// Every figure is also in a table cell marked data-figure (its name below), so that a reader
// finds it without knowing the layout: "calls-G" .. "calls-A", "units", "sum", "subscriber-21",
// "project-3" (0: without project), "month-202603-amount", "month-202603-calls", "tariff-1"
// .. "tariff-6", "tariff-total", "top-1" .. "top-10" (amount of that number).

#include <cstddef>
#include <string>

#include "reports/report_summary.h"

namespace rz {

/// Files with more shown entries list only the last this many in the call table, saying so.
constexpr std::size_t HTML_CALL_ROWS_LIMIT = 20000;
constexpr std::size_t TOP_NUMBER_COUNT = 10;

/// Writes the report to fileName. Returns the I/O result: of reading the entries, of writing
/// the file; on any error the target is left as it was.
int writeHtmlReport(const std::string& fileName, const ReportInput& input);

}  // namespace rz
