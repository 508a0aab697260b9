#pragma once
// The HTML report of the shown entries: one self-contained HTML5 file in UTF-8 (inline CSS and
// SVG, no script, nothing fetched from elsewhere) with the title, period, filter and creation
// lines, the totals, tables and charts per site (a report of several sites), subscriber, project
// and month (every month from the first to the last, one chart per calendar year), the
// tariff-time distribution, the ten most expensive numbers and the calls themselves. Printed, it is
// A4, and no heading is left at the foot of a page. The entries are read once; the file is written
// to a temporary file that replaces the target only when complete.
//
// Every figure is also in a table cell marked data-figure (its name below), so that a reader
// finds it without knowing the layout: "calls-G" .. "calls-A", "units", "sum", "subscriber-21",
// "project-3" (0: without project), "month-202603-amount", "month-202603-calls" (and
// "month-none-amount", "month-none-calls" for the entries whose date the calendar does not
// have), "site-1", "site-2", ... (the sites of a report of several sites, in the order of their
// names), "tariff-1" .. "tariff-6", "tariff-total", "top-1" .. "top-10" (amount of that number).
// The charts are "chart-sites", "chart-subscribers", "chart-projects" (a long one continued in
// "chart-subscribers-2", ...), "chart-months-amount-2026", "chart-months-calls-2026" and
// "chart-tariff".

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
