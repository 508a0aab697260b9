/*
 * Runs once over the report rows and turns the result into a single HTML page with tables and SVG
 * charts. The pass feeds two collectors, the summary figures and a ring of the last call rows; the
 * output file is created only after the pass has succeeded. The section writers then run in page
 * order, read the finished figures through one shared context and append to one page buffer.
 * Sites, subscribers and projects are first brought into a common table form, which one writer
 * renders together with its chart. Table texts are escaped in the cell helpers, while chart labels
 * and captions go to the chart functions as plain text.
 */
#include "reports/html_report.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/text_format.h"
#include "charges/cost_rules.h"
#include "platform/dos_file.h"
#include "reports/export_frame.h"
#include "reports/report_text.h"
#include "reports/svg_chart.h"

namespace rz {

namespace {

// The section writers below use the class names "keep", "pair", "meta", "note", "num" and "sum",
// so a rename must be made in both places. In print, table-header-group repeats the column
// headings on each page of a long table, and print-color-adjust keeps bar fills and heading
// backgrounds that browsers otherwise tend to drop.
constexpr std::string_view STYLE = R"(<style>
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 14px; color: #1a1a1a; margin: 24px; }
h1 { font-size: 22px; margin: 0 0 4px; }
h2 { font-size: 17px; margin: 28px 0 8px; border-bottom: 1px solid #999; }
p.meta { margin: 2px 0; color: #444; }
table { border-collapse: collapse; margin: 6px 0 12px; }
th, td { border: 1px solid #bbb; padding: 2px 8px; text-align: left; }
th { background: #e8edf3; }
td.num, th.num { text-align: right; font-variant-numeric: tabular-nums; }
tr.sum td, tr.sum th { font-weight: bold; border-top: 2px solid #555; }
.pair { display: flex; flex-wrap: wrap; gap: 24px; align-items: flex-start; }
svg.chart { max-width: 100%; height: auto; font-size: 12px; }
svg .caption { font-weight: bold; font-size: 13px; }
svg .bar { fill: #2f6da8; }
svg .axis { stroke: #333; stroke-width: 1; }
svg .grid { stroke: #ccc; stroke-width: 1; }
svg .tick, svg .value { fill: #333; font-size: 11px; }
p.note { font-style: italic; }
@page { size: A4; margin: 15mm; }
@media print {
  body { margin: 0; font-size: 10pt; }
  h2 { break-after: avoid; }
  .keep, .pair, svg.chart { break-inside: avoid; }
  thead { display: table-header-group; }
  tr { break-inside: avoid; }
  svg .bar, th { print-color-adjust: exact; -webkit-print-color-adjust: exact; }
}
</style>)";

// Runs parallel to REPORTED_CALL_TYPES and TYPE_FIGURES: writeTotals uses one index for all three
// and for callsByType. A call type added there needs an entry in both arrays at the same position,
// or the loop reads past their ends.
constexpr std::string_view TYPE_NAMES[] = {"Gehende (G)", "Kommende (K)", "Vermittelte (V)",
                                           "Memory-Daten (M)", "Ausgleichsbuchungen (A)"};
constexpr std::string_view TYPE_FIGURES[] = {"calls-G", "calls-K", "calls-V", "calls-M", "calls-A"};
// A table or chart of at most this many rows fits on a printed page with its heading, so they
// are kept together; a longer table breaks between its rows, a longer chart is drawn in pieces
// of this many bars.
constexpr std::size_t KEPT_ROWS = 30;

// The pieces of the page, appended to one text and written in large pieces.
class Page {
  public:
    explicit Page(const std::string& fileName) : file_(fileName) {}
    // Has to succeed before the first append, because any append can trigger a flush into the
    // file.
    int create() { return file_.create(); }
    // The size is checked after the append, so one piece is never split, and text_ can exceed
    // CHUNK by at most the length of the piece just added.
    Page& operator<<(std::string_view text) {
        text_ += text;
        if (text_.size() >= CHUNK) flush();
        return *this;
    }
    /// Puts the page in place of the target.
    int close() {
        // Without this flush the tail of the page, up to CHUNK - 1 bytes, would be missing from
        // the file.
        flush();
        return file_.close();
    }

  private:
    static constexpr std::size_t CHUNK = 1 << 16;
    void flush() {
        // Nothing may be pending when close follows a flush directly; back() on an empty string is
        // undefined, and writeLine would add an empty line.
        if (text_.empty()) return;
        if (text_.back() == '\n') text_.pop_back();  // writeLine ends it
        file_.writeLine(text_);
        text_.clear();
    }
    ExportTextFile file_;
    std::string text_;
};

std::string cell(std::string_view text) {
    return "<td>" + htmlEscaped(text) + "</td>";
}

// The text is escaped but the figure is not, so a figure must consist of characters that are
// harmless inside a quoted attribute. The callers build it from fixed words and integers. An empty
// figure leaves the attribute out.
std::string numberCell(std::string_view text, std::string_view figure = {}) {
    std::string td = "<td class=\"num\"";
    if (!figure.empty()) td += " data-figure=\"" + std::string(figure) + "\"";
    return td + ">" + htmlEscaped(text) + "</td>";
}

// The two lists are matched by position. The texts are copied into the row, so the views need to
// live only for the call.
std::string headerRow(std::initializer_list<std::string_view> names,
                      std::initializer_list<bool> numeric) {
    std::string row = "<thead><tr>";
    auto isNumber = numeric.begin();
    for (const std::string_view name : names) {
        // The end test comes first, so the iterator is neither read nor advanced past the flags;
        // names beyond the last flag become plain text columns.
        const bool num = isNumber != numeric.end() && *isNumber++;
        row += num ? "<th class=\"num\">" : "<th>";
        row += htmlEscaped(name);
        row += "</th>";
    }
    return row + "</tr></thead>\n";
}

// Holds references to the input and the summary, which must outlive it; both belong to
// writeHtmlReport or its caller. The currency is a copy of its own.
struct Report {
    const ReportInput& input;
    const ReportSummary& summary;
    std::string currency;

    std::string amount(double value) const { return shownAmount(value) + " " + currency; }
};

void writeHead(Page& page, const Report& r) {
    const std::string& file = r.input.title;
    page << "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\"/>\n"
         << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n"
         << "<title>" << htmlEscaped("Gebührenauswertung " + file) << "</title>\n"
         << STYLE << "\n</head>\n<body>\n<header>\n<h1>"
         << htmlEscaped("Gebührenauswertung " + file) << "</h1>\n";
    // This text stays only when no entry was shown. Entries without a single counted month give
    // WITHOUT_DATE_LABEL instead, and firstDay and lastDay are read only when byMonth has content.
    std::string period = "Zeitraum: keine Gespräche";
    if (!r.summary.byMonth.empty()) {
        const ReportDay& a = r.summary.firstDay;
        const ReportDay& b = r.summary.lastDay;
        period = "Zeitraum: " + paddedDateText(a.day, a.month, a.year) + " bis " +
                 paddedDateText(b.day, b.month, b.year);
    } else if (r.summary.shown > 0) {
        period = "Zeitraum: " + std::string(WITHOUT_DATE_LABEL);
    }
    // The creation time is part of the input and not read from the clock here, so whoever builds
    // the input decides what the page says.
    const DateTime& made = r.input.created;
    const std::string created = "Erstellt am " + paddedDateText(made.day, made.month, made.year) +
                                " um " + zeroPadded(static_cast<unsigned>(made.hour), 2) + ":" +
                                zeroPadded(static_cast<unsigned>(made.minute), 2);
    page << "<p class=\"meta\" id=\"period\">" << htmlEscaped(period) << "</p>\n"
         << "<p class=\"meta\" id=\"filter\">" << htmlEscaped(r.input.filterLine)
         << "</p>\n<p class=\"meta\" id=\"created\">" << htmlEscaped(created)
         << "</p>\n</header>\n";
}

void writeTotals(Page& page, const Report& r) {
    page << "<section id=\"totals\" class=\"keep\">\n<h2>Summen</h2>\n<table class=\"summary\">\n"
         << headerRow({"", "Anzahl"}, {false, true}) << "<tbody>\n";
    for (std::size_t t = 0; t < REPORTED_CALL_TYPES.size(); ++t) {
        page << "<tr><th>" << htmlEscaped(TYPE_NAMES[t]) << "</th>"
             << numberCell(std::to_string(r.summary.callsByType[t]), TYPE_FIGURES[t]) << "</tr>\n";
    }
    page << "<tr><th>Einheiten</th>" << numberCell(std::to_string(r.summary.units), "units")
         << "</tr>\n<tr class=\"sum\"><th>" << htmlEscaped("Gebührensumme") << "</th>"
         << numberCell(r.amount(r.summary.sum), "sum") << "</tr>\n</tbody>\n</table>\n";
    // Tells the reader which calls the units total leaves at 0. Noun and verb follow the number: 1
    // gives "1 Gespräch ... zählt", 2 gives "2 Gespräche ... zählen".
    if (const std::uint64_t n = r.summary.unitOverflows; n > 0) {
        page << "<p class=\"note\" id=\"unit-overflows\">"
             << htmlEscaped(std::to_string(n) +
                            (n == 1 ? " Gespräch mit mehr als 30000 Einheiten zählt"
                                    : " Gespräche mit mehr als 30000 Einheiten zählen") +
                            " in der Summe 0.")
             << "</p>\n";
    }
    page << "</section>\n";
}

// A table with a bar chart beside it.
struct Breakdown {
    // The id names the section and, behind "chart-", the chart. The prefix and a row's figure
    // together form the data-figure name, such as "subscriber-" and "21".
    std::string id, title, keyHeader, figurePrefix;
    struct Row {
        std::string key, name, figure;
        AmountAndCalls total;
    };
    std::vector<Row> rows;
    // Stays true when the braces leave it out, as for subscribers and projects. False drops the
    // name column from the heading and from the rows alike, which keeps their column counts equal.
    bool withNames = true;
};

// The chart of bars in pieces of at most KEPT_ROWS bars on one scale, each a chart of its own
// ("chart-ID", then "chart-ID-2", ...), so that a printed page holds every piece whole.
std::string barChartPieces(const std::string& id, const std::string& caption,
                           const std::vector<ChartBar>& bars) {
    // Taken over the whole list before it is cut; a scale per piece would draw equal amounts at
    // different lengths.
    const ChartScale scale = chartScale(bars);
    std::string charts;
    // The test for piece 1 lets an empty list still produce one chart without bars. With 65 bars
    // the pieces start at 0, 30 and 60 and hold 30, 30 and 5 bars; with exactly 60 there are two,
    // as 60 < 60 ends the loop.
    for (std::size_t first = 0, piece = 1; first < bars.size() || piece == 1;
         first += KEPT_ROWS, ++piece) {
        const std::vector<ChartBar> part(
            bars.begin() + static_cast<std::ptrdiff_t>(first),
            bars.begin() + static_cast<std::ptrdiff_t>(std::min(bars.size(), first + KEPT_ROWS)));
        const std::string suffix = piece == 1 ? "" : "-" + std::to_string(piece);
        charts += horizontalBarChart("chart-" + id + suffix,
                                     piece == 1 ? caption : caption + ", Fortsetzung", part, scale);
        charts += "\n";
    }
    return charts;
}

void writeBreakdown(Page& page, const Report& r, const Breakdown& b) {
    // A short table stands beside its chart, kept together with its heading; a long one is
    // followed by its chart in pieces.
    const bool kept = b.rows.size() <= KEPT_ROWS;
    // The kept flag decides here on the "keep" class and the opening of the pair div, and further
    // down on its closing tag, so these places must change together to keep the tags balanced.
    page << "<section id=\"" << b.id << "\"" << (kept ? " class=\"keep\"" : "") << ">\n<h2>"
         << htmlEscaped(b.title) << "</h2>\n"
         << (kept ? "<div class=\"pair\">\n" : "") << "<table class=\"summary\">\n"
         << (b.withNames ? headerRow({b.keyHeader, "Name", "Gespräche", "Betrag"},
                                     {false, false, true, true})
                         : headerRow({b.keyHeader, "Gespräche", "Betrag"}, {false, true, true}))
         << "<tbody>\n";
    // Filled in the same loop as the table rows, so the bars stand in the order of the table.
    std::vector<ChartBar> bars;
    for (const Breakdown::Row& row : b.rows) {
        page << "<tr>" << cell(row.key) << (b.withNames ? cell(row.name) : "")
             << numberCell(std::to_string(row.total.calls))
             << numberCell(r.amount(row.total.amount), b.figurePrefix + row.figure) << "</tr>\n";
        // Rows without a name, such as sites, are labelled by the key alone, which avoids a
        // trailing blank.
        const std::string label = row.name.empty() ? row.key : row.key + " " + row.name;
        bars.push_back({label, row.total.amount, r.amount(row.total.amount)});
    }
    page << "</tbody>\n</table>\n"
         << barChartPieces(b.id, b.title + " (Betrag in " + r.currency + ")", bars)
         << (kept ? "</div>\n" : "") << "</section>\n";
}

// Numbers the sites from 1 in the order of bySite. The site text itself could not serve as the
// figure, since numberCell writes figures unescaped.
Breakdown siteBreakdown(const Report& r) {
    Breakdown b{"sites", "Standorte", "Standort", "site-", {}, false};
    int index = 0;
    for (const auto& [site, total] : r.summary.bySite)
        b.rows.push_back({site, "", std::to_string(++index), total});
    return b;
}

Breakdown subscriberBreakdown(const Report& r) {
    Breakdown b{"subscribers", "Teilnehmer", "Tln", "subscriber-", {}};
    for (int code = 0; code < SUBSCRIBER_CODE_COUNT; ++code) {
        const AmountAndCalls& total = r.summary.bySubscriber[code];
        // Subscribers without calls get no row. The figure is the code and not the row position,
        // so code 21 stays "subscriber-21" whatever is skipped before it.
        if (total.calls == 0) continue;
        b.rows.push_back(
            {subscriberKey(code), r.summary.subscriberNames[code], std::to_string(code), total});
    }
    return b;
}

// Projects use the indexes 1 to PROJECT_COUNT, and index 0 holds the entries without a project, so
// byProject needs PROJECT_COUNT + 1 elements. Index 0 is appended last, which puts that row below
// the real projects.
Breakdown projectBreakdown(const Report& r) {
    Breakdown b{"projects", "Projekte", "Projekt", "project-", {}};
    for (int p = 1; p <= PROJECT_COUNT; ++p) {
        const AmountAndCalls& total = r.summary.byProject[p];
        if (total.calls == 0) continue;
        b.rows.push_back(
            {r.summary.projectKeys[p], r.summary.projectNames[p], std::to_string(p), total});
    }
    if (r.summary.byProject[0].calls > 0)
        b.rows.push_back({"--", "(ohne Projektzuordnung)", "0", r.summary.byProject[0]});
    return b;
}

// The month table (every month from the first to the last, then the entries without a valid
// date), and per calendar year the columns of its months' amounts and calls, on one scale.
void writeMonths(Page& page, const Report& r) {
    const std::vector<MonthTotal> months = everyMonth(r.summary);
    const AmountAndCalls& undated = r.summary.withoutDate;
    // The row for undated entries counts too: 30 months alone are kept together, 30 months and an
    // undated row make 31 and may break across pages.
    const bool kept = months.size() + (undated.calls > 0 ? 1 : 0) <= KEPT_ROWS;
    page << "<section id=\"months\">\n"
         << (kept ? "<div class=\"keep\">\n" : "") << "<h2>Monate</h2>\n<table class=\"summary\">\n"
         << headerRow({"Monat", "Gespräche", "Betrag"}, {false, true, true}) << "<tbody>\n";
    // Shared by the month rows and the undated row, so both get the same pair of figure names, one
    // ending in "-calls" and one in "-amount".
    const auto row = [&](const std::string& label, const std::string& figure,
                         const AmountAndCalls& total) {
        page << "<tr>" << cell(label) << numberCell(std::to_string(total.calls), figure + "-calls")
             << numberCell(r.amount(total.amount), figure + "-amount") << "</tr>\n";
    };
    // Each vector gets one bar per month in the order of months, so an index range found in months
    // cuts the same months out of both. The undated row adds no bar, which keeps the indexes
    // equal.
    std::vector<ChartBar> amounts, calls;
    for (const MonthTotal& month : months) {
        const std::string label = monthLabel(month.key);
        row(label, "month-" + std::to_string(month.key), month.total);
        amounts.push_back({label, month.total.amount, shownAmount(month.total.amount)});
        calls.push_back(
            {label, static_cast<double>(month.total.calls), std::to_string(month.total.calls)});
    }
    if (undated.calls > 0) row(std::string(WITHOUT_DATE_LABEL), "month-none", undated);
    page << "</tbody>\n</table>\n" << (kept ? "</div>\n" : "");
    // Computed over all years before the split, so that the columns of different years can be
    // compared by height.
    const ChartScale amountScale = chartScale(amounts), callScale = chartScale(calls);
    // Each round takes the run of months that share a year; a key such as 202603 belongs to 2026.
    // For 202511 to 202602 the ranges are 0 to 2 and 2 to 4. The months must be in ascending
    // order, or a year would appear twice with the same chart id. The first month matches its own
    // year, so end moves on and the loop terminates.
    for (std::size_t first = 0; first < months.size();) {
        const int year = months[first].key / MONTH_KEY_FACTOR;
        std::size_t end = first;
        while (end < months.size() && months[end].key / MONTH_KEY_FACTOR == year) ++end;
        const auto part = [first, end](const std::vector<ChartBar>& bars) {
            return std::vector<ChartBar>(bars.begin() + static_cast<std::ptrdiff_t>(first),
                                         bars.begin() + static_cast<std::ptrdiff_t>(end));
        };
        const std::string y = std::to_string(year);
        page << "<div class=\"pair\">\n"
             << columnChart("chart-months-amount-" + y,
                            "Betrag je Monat " + y + " (" + r.currency + ")", part(amounts),
                            amountScale)
             << "\n"
             << columnChart("chart-months-calls-" + y, "Gespräche je Monat " + y, part(calls),
                            callScale)
             << "\n</div>\n";
        first = end;
    }
    page << "</section>\n";
}

// Works on its own distribution and not on summary.sum. As the printed note says, project tariffs
// and factors are left out here, so "tariff-total" may differ from "sum".
void writeTariff(Page& page, const Report& r) {
    const TariffDistribution& d = r.summary.tariff;
    page << "<section id=\"tariff\" class=\"keep\">\n<h2>Verteilung auf Tarifzeiten</h2>\n"
         << "<p class=\"meta\">"
         << htmlEscaped(
                "Nach den Beträgen der Anlage, ohne Projekttarife "
                "und Faktoren, nach der Uhrzeit des Gesprächsendes.")
         << "</p>\n<div class=\"pair\">\n<table class=\"summary\">\n"
         << headerRow({"Tarifzeit", "Betrag", "Anteil"}, {false, true, true}) << "<tbody>\n";
    std::vector<ChartBar> bars;
    for (int band = 1; band <= TARIFF_BAND_COUNT; ++band) {
        const std::string label = trimmedReportText(tariffBandLabel(band));
        // The distribution counts in hundredths of the currency unit: a band total of 2500 is
        // shown as 25. The bar below uses the same division.
        const std::string text = r.amount(d.bandTotal[band] / 100);
        // The dash stays when the grand total is practically zero, which avoids a division by
        // zero. A band of 2500 in a total of 10000 gives 100 * 2500 / 10000 = 25 percent.
        std::string share = "-";
        if (d.grandTotal > 0.1)
            share = fixedText(100 * d.bandTotal[band] / d.grandTotal, 0, 1) + " %";
        // Cuts the label before " :". When that mark is absent, find returns npos and substr keeps
        // the whole label.
        page << "<tr>" << cell(label.substr(0, label.find(" :")))
             << numberCell(text, "tariff-" + std::to_string(band)) << numberCell(share)
             << "</tr>\n";
        bars.push_back({label.substr(0, label.find(" :")), d.bandTotal[band] / 100, text});
    }
    page << "<tr class=\"sum\">" << cell("Summe")
         << numberCell(r.amount(d.grandTotal / 100), "tariff-total") << numberCell("100.0 %")
         << "</tr>\n</tbody>\n</table>\n"
         << horizontalBarChart("chart-tariff", "Tarifzeiten (Betrag in " + r.currency + ")", bars)
         << "\n</div>\n</section>\n";
}

// The heading says ten in words, so it has to change along with TOP_NUMBER_COUNT.
void writeTopNumbers(Page& page, const Report& r) {
    page << "<section id=\"top\" class=\"keep\">\n<h2>Die zehn teuersten Rufnummern</h2>\n"
         << "<table class=\"summary\">\n"
         << headerRow({"Platz", "Rufnummer", "Name", "Gespräche", "Betrag"},
                      {true, false, false, true, true})
         << "<tbody>\n";
    int place = 0;
    for (const NumberTotal& n : mostExpensiveNumbers(r.summary, TOP_NUMBER_COUNT)) {
        // Counts rows, so equal amounts still get different places and each "top-" figure occurs
        // once.
        ++place;
        page << "<tr>" << numberCell(std::to_string(place)) << cell(n.shown) << cell(n.name)
             << numberCell(std::to_string(n.total.calls))
             << numberCell(r.amount(n.total.amount), "top-" + std::to_string(place)) << "</tr>\n";
    }
    page << "</tbody>\n</table>\n</section>\n";
}

// What the call table shows of a row, kept for the last rows: each slot's texts keep their
// storage from row to row, so keeping a row makes no allocation.
struct CallLine {
    ChargeEntry entry;
    char type = 'G';
    int subscriber = 0;
    std::string subscriberName, number, name;
    std::uint32_t units = 0;
    double amount = 0;
    int project = 0;

    // Copies the entry and the texts the row points to, so that the line can be written after the
    // pass has ended. The pointers are followed without a test and must not be null.
    void keep(const ReportRow& row) {
        entry = *row.entry;
        type = row.type;
        subscriber = row.subscriber;
        subscriberName = *row.subscriberName;
        number = *row.number;
        name = *row.name;
        units = row.units;
        amount = row.amount;
        project = row.project;
    }
};

// The last HTML_CALL_ROWS_LIMIT rows, oldest first from next.
struct LastCalls {
    std::vector<CallLine> lines;
    // Position of the oldest line, which is also the one to be overwritten next. It stays 0 until
    // the ring is full.
    std::size_t next = 0;

    // With a limit of 20000, row 20001 replaces row 1 in slot 0 and moves next to 1, where row 2
    // is now the oldest. The size no longer changes from then on, so the modulo wraps at the
    // limit.
    void keep(const ReportRow& row) {
        if (lines.size() < HTML_CALL_ROWS_LIMIT) {
            lines.emplace_back().keep(row);
            return;
        }
        lines[next].keep(row);
        next = (next + 1) % lines.size();
    }
};

void writeCallRow(Page& page, const CallLine& line) {
    const ChargeEntry& e = line.entry;
    // Memory entries show their connection time in the shared "Dauer/TE" column, all others their
    // units. The entry's own call type decides, not the letter in line.type.
    const std::string unitsOrTime =
        e.callType == CallType::Memory ? connectionTime(e) : std::to_string(line.units);
    // A subscriber without a name is shown by its key, and project 0 as "--". The amount has no
    // currency symbol because the column heading carries it.
    page << "<tr>" << cell(std::string(1, line.type))
         << cell(line.subscriberName.empty() ? subscriberKey(line.subscriber) : line.subscriberName)
         << cell(entryDate(e)) << cell(timeOfDay(e)) << cell(line.number) << cell(line.name)
         << numberCell(unitsOrTime) << numberCell(shownAmount(line.amount))
         << cell(line.project != 0 ? std::to_string(line.project) : "--") << "</tr>\n";
}

void writeCalls(Page& page, const Report& r, const LastCalls& lastCalls) {
    page << "<section id=\"calls\">\n<h2>Alle Gespräche</h2>\n";
    const std::uint64_t shown = r.summary.shown;
    // Both collectors receive the same rows, so the condition holds once the ring has overwritten
    // some. It then contains exactly HTML_CALL_ROWS_LIMIT lines, the number the note gives.
    if (shown > lastCalls.lines.size()) {
        page << "<p class=\"note\" id=\"calls-limited\">"
             << htmlEscaped("Die Tabelle zeigt die letzten " +
                            std::to_string(HTML_CALL_ROWS_LIMIT) + " von " + std::to_string(shown) +
                            " Gesprächen.")
             << "</p>\n";
    }
    page << "<table class=\"calls\">\n"
         << headerRow({"Typ", "Tln", "Datum", "Uhrzeit", "Rufnummer", "Name", "Dauer/TE",
                       "Betrag " + r.currency, "Prj"},
                      {false, false, false, false, false, false, true, true, false})
         << "<tbody>\n";
    // Starting at next and wrapping gives the order of the pass: with 20000 lines and next = 1,
    // slots 1 to 19999 come first, then slot 0. Without lines the loop body does not run, so there
    // is no modulo by zero.
    const std::size_t count = lastCalls.lines.size();
    for (std::size_t i = 0; i < count; ++i)
        writeCallRow(page, lastCalls.lines[(lastCalls.next + i) % count]);
    page << "</tbody>\n</table>\n</section>\n";
}

}  // namespace

int writeHtmlReport(const std::string& fileName, const ReportInput& input) {
    // One pass: the figures, and the entries the call table lists.
    ReportSummary summary;
    LastCalls lastCalls;
    // The callback gives each row to both collectors, so the entries need not be held in memory or
    // read again.
    const int result = input.rows([&](const ReportRow& row) {
        addToSummary(summary, row);
        lastCalls.keep(row);
    });
    // Leaves before a Page exists, so a failed read does not touch the target.
    if (result != IO_OK) return result;
    Page page(fileName);
    if (const int created = page.create(); created != IO_OK) return created;
    // Built after the pass, since the writers expect complete figures. From here on there is no
    // early return, so a created file always reaches close.
    const Report r{input, summary, input.currency};
    writeHead(page, r);
    writeTotals(page, r);
    if (input.bySite) writeBreakdown(page, r, siteBreakdown(r));
    writeBreakdown(page, r, subscriberBreakdown(r));
    writeBreakdown(page, r, projectBreakdown(r));
    writeMonths(page, r);
    writeTariff(page, r);
    writeTopNumbers(page, r);
    writeCalls(page, r, lastCalls);
    page << "</body>\n</html>";
    return page.close();
}

}  // namespace rz
