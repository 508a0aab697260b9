#include "reports/xlsx_report.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

#include "charges/full_year.h"
#include "platform/date_time.h"
#include "platform/dos_file.h"
#include "reports/report_row.h"
#include "reports/report_text.h"

namespace rz {

namespace {

constexpr const char* CALLS_SHEET = "Gespräche";
constexpr const char* OVERVIEW_SHEET = "Übersicht";
constexpr double SECONDS_PER_DAY = 86400;
// The charts of the overview lie right of its tables, each as high as this many rows.
constexpr lxw_col_t CHART_COLUMN = 5;
constexpr lxw_row_t CHART_ROWS = 18;
constexpr std::size_t ROW_BUFFER_BYTES = 1 << 20;

enum CallColumn : lxw_col_t {
    TYPE,
    SUBSCRIBER,
    SUBSCRIBER_NAME,
    DATE_TIME,
    NUMBER,
    NAME,
    CONNECTION_TIME,
    UNITS,
    AMOUNT,
    COUNTED_AMOUNT,
    PROJECT,
    PROJECT_NAME,
    CALL_COLUMNS
};
constexpr const char* SITE_HEADER = "Standort";
constexpr std::array<const char*, CALL_COLUMNS> CALL_HEADERS = {
    "Typ",   "Tln",       "Teilnehmer", "Datum",           "Rufnummer", "Name",
    "Dauer", "Einheiten", "Betrag",     "Betrag in Summe", "Proj.-Nr.", "Projekt"};

// Characters, not bytes, of a UTF-8 text: what a column must be wide for.
std::size_t shownLength(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

int resultOf(lxw_error error) {
    switch (error) {
        case LXW_NO_ERROR:
            return IO_OK;
        case LXW_ERROR_CREATING_XLSX_FILE:
            return IO_ACCESS_DENIED;
        default:
            return IO_DISK_WRITE_ERROR;
    }
}

struct Formats {
    lxw_format* header;
    lxw_format* text;
    lxw_format* dateTime;
    lxw_format* date;
    lxw_format* duration;
    lxw_format* amount;
    lxw_format* bold;
    lxw_format* boldAmount;
};

Formats makeFormats(lxw_workbook* book, const std::string& currency) {
    Formats f{};
    f.header = workbook_add_format(book);
    format_set_bold(f.header);
    format_set_bottom(f.header, LXW_BORDER_THIN);
    f.text = workbook_add_format(book);
    format_set_num_format(f.text, "@");
    f.dateTime = workbook_add_format(book);
    format_set_num_format(f.dateTime, "dd.mm.yyyy hh:mm");
    f.date = workbook_add_format(book);
    format_set_num_format(f.date, "dd.mm.yyyy");
    f.duration = workbook_add_format(book);
    format_set_num_format(f.duration, "[h]:mm:ss");
    // The currency in quotes is shown as it stands; a quote of its own would end it.
    std::string quoted;
    for (const char c : currency)
        if (c != '"') quoted += c;
    const std::string amountFormat = "0.00 \"" + quoted + "\"";
    f.amount = workbook_add_format(book);
    format_set_num_format(f.amount, amountFormat.c_str());
    f.bold = workbook_add_format(book);
    format_set_bold(f.bold);
    f.boldAmount = workbook_add_format(book);
    format_set_bold(f.boldAmount);
    format_set_num_format(f.boldAmount, amountFormat.c_str());
    return f;
}

// The amount cell holds the list's text as a number, so it agrees with the list to the cent.
double amountValue(const std::string& shown) {
    return std::stod(shown);
}

// A report of several sites has the site in a column in front of the others.
class CallSheet {
  public:
    CallSheet(lxw_worksheet* sheet, const Formats& formats, bool bySite)
        : sheet_(sheet), f_(formats), first_(bySite ? 1 : 0) {
        if (bySite) {
            worksheet_write_string(sheet_, 0, 0, SITE_HEADER, f_.header);
            siteWidth_ = shownLength(SITE_HEADER);
        }
        for (lxw_col_t c = 0; c < CALL_COLUMNS; ++c) {
            worksheet_write_string(sheet_, 0, first_ + c, CALL_HEADERS[c], f_.header);
            widths_[c] = shownLength(CALL_HEADERS[c]);
        }
        widths_[DATE_TIME] = std::max<std::size_t>(widths_[DATE_TIME], 16);
        widths_[AMOUNT] = std::max<std::size_t>(widths_[AMOUNT], 12);
        widths_[COUNTED_AMOUNT] = std::max<std::size_t>(widths_[COUNTED_AMOUNT], 12);
    }

    void add(const ReportRow& r) {
        const ChargeEntry& e = *r.entry;
        ++row_;
        if (first_ != 0) {
            worksheet_write_string(sheet_, row_, 0, r.site->c_str(), f_.text);
            siteWidth_ = std::max(siteWidth_, shownLength(*r.site));
        }
        typeText_[0] = r.type;
        text(TYPE, typeText_);
        number(SUBSCRIBER, r.subscriber, nullptr);
        if (!r.subscriberName->empty()) text(SUBSCRIBER_NAME, *r.subscriberName);
        // A date the calendar does not have leaves the cell empty; a time of day it does not
        // have, the date alone.
        const int year = fullYear(e.year);
        if (dateExists(year, e.month, e.day)) {
            const bool timeExists = e.hour < 24 && e.minute < 60;
            lxw_datetime when = {
                year, e.month, e.day, timeExists ? e.hour : 0, timeExists ? e.minute : 0, 0};
            worksheet_write_datetime(sheet_, row_, first_ + DATE_TIME, &when,
                                     timeExists ? f_.dateTime : f_.date);
        }
        text(NUMBER, *r.number);
        if (!r.name->empty()) text(NAME, *r.name);
        if (e.callType == CallType::Memory) {
            const double seconds =
                e.durationHours * 3600.0 + e.durationMinutes * 60.0 + e.durationSeconds;
            number(CONNECTION_TIME, seconds / SECONDS_PER_DAY, f_.duration);
        }
        number(UNITS, r.units, nullptr);
        number(AMOUNT, r.amount, f_.amount);
        // Empty for a call the sum does not take, which adds nothing to the column's sum.
        if (r.counts) number(COUNTED_AMOUNT, r.counted, f_.amount);
        if (r.project != 0) {
            number(PROJECT, r.project, nullptr);
            text(PROJECT_NAME, *r.projectName);
        }
    }

    void finish() {
        worksheet_freeze_panes(sheet_, 1, 0);
        worksheet_autofilter(sheet_, 0, 0, row_, first_ + CALL_COLUMNS - 1);
        if (first_ != 0)
            worksheet_set_column(sheet_, 0, 0, static_cast<double>(siteWidth_ + 2), nullptr);
        for (lxw_col_t c = 0; c < CALL_COLUMNS; ++c)
            worksheet_set_column(sheet_, first_ + c, first_ + c,
                                 static_cast<double>(widths_[c] + 2), nullptr);
    }

  private:
    void text(lxw_col_t column, const std::string& value) {
        worksheet_write_string(sheet_, row_, first_ + column, value.c_str(), f_.text);
        widths_[column] = std::max(widths_[column], shownLength(value));
    }
    void number(lxw_col_t column, double value, lxw_format* format) {
        worksheet_write_number(sheet_, row_, first_ + column, value, format);
    }

    lxw_worksheet* sheet_;
    const Formats& f_;
    lxw_col_t first_;  // of the columns after the site
    std::size_t siteWidth_ = 0;
    lxw_row_t row_ = 0;
    std::array<std::size_t, CALL_COLUMNS> widths_{};
    std::string typeText_ = " ";
};

// The overview: three tables one below the other, each with its chart beside it.
class OverviewSheet {
  public:
    OverviewSheet(lxw_workbook* book, lxw_worksheet* sheet, const Formats& formats)
        : book_(book), sheet_(sheet), f_(formats) {
        worksheet_set_column(sheet_, 0, 0, 20, nullptr);
        worksheet_set_column(sheet_, 1, 1, 30, nullptr);
        worksheet_set_column(sheet_, 2, 3, 14, nullptr);
    }

    struct Row {
        std::string key, name;
        AmountAndCalls total;
        bool charted = true;  // a category of the chart
    };

    /// A table of key, (with a name column) calls and amount, its sum and its chart.
    void table(const char* title, const char* keyHeader, bool withNames,
               const std::vector<Row>& rows, double sum, lxw_chart_type chartType) {
        const lxw_row_t top = row_;
        const lxw_col_t calls = withNames ? 2 : 1, amount = calls + 1;
        worksheet_write_string(sheet_, row_, 0, title, f_.bold);
        ++row_;
        worksheet_write_string(sheet_, row_, 0, keyHeader, f_.header);
        if (withNames) worksheet_write_string(sheet_, row_, 1, "Name", f_.header);
        worksheet_write_string(sheet_, row_, calls, "Gespräche", f_.header);
        worksheet_write_string(sheet_, row_, amount, "Betrag", f_.header);
        const lxw_row_t first = row_ + 1;
        lxw_row_t lastCharted = row_;
        for (const Row& r : rows) {
            ++row_;
            worksheet_write_string(sheet_, row_, 0, r.key.c_str(), f_.text);
            if (withNames && !r.name.empty())
                worksheet_write_string(sheet_, row_, 1, r.name.c_str(), f_.text);
            worksheet_write_number(sheet_, row_, calls, static_cast<double>(r.total.calls),
                                   nullptr);
            worksheet_write_number(sheet_, row_, amount, amountValue(shownAmount(r.total.amount)),
                                   f_.amount);
            if (r.charted) lastCharted = row_;
        }
        ++row_;
        worksheet_write_string(sheet_, row_, 0, "Summe", f_.bold);
        worksheet_write_number(sheet_, row_, amount, amountValue(shownAmount(sum)), f_.boldAmount);
        if (lastCharted >= first) chart(title, chartType, top, first, lastCharted, amount);
        row_ = std::max(row_ + 2, top + CHART_ROWS + 1);
    }

  private:
    // The categories are the key texts, so the axis is one of texts (months as "03/2026", not
    // as days counted by the spreadsheet).
    void chart(const char* title, lxw_chart_type type, lxw_row_t top, lxw_row_t first,
               lxw_row_t last, lxw_col_t values) {
        lxw_chart* chart = workbook_add_chart(book_, type);
        lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
        chart_series_set_categories(series, OVERVIEW_SHEET, first, 0, last, 0);
        chart_series_set_values(series, OVERVIEW_SHEET, first, values, last, values);
        chart_series_set_name(series, "Betrag");
        chart_title_set_name(chart, title);
        chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
        worksheet_insert_chart(sheet_, top, CHART_COLUMN, chart);
    }

    lxw_workbook* book_;
    lxw_worksheet* sheet_;
    const Formats& f_;
    lxw_row_t row_ = 0;
};

void writeOverview(OverviewSheet& overview, const ReportSummary& summary, bool bySite) {
    std::vector<OverviewSheet::Row> rows;
    if (bySite) {
        for (const auto& [site, total] : summary.bySite) rows.push_back({site, "", total});
        overview.table("Standorte", "Standort", false, rows, summary.sum, LXW_CHART_BAR);
        rows.clear();
    }
    for (int code = 0; code < SUBSCRIBER_CODE_COUNT; ++code) {
        if (summary.bySubscriber[code].calls == 0) continue;
        rows.push_back(
            {subscriberKey(code), summary.subscriberNames[code], summary.bySubscriber[code]});
    }
    overview.table("Teilnehmer", "Tln", true, rows, summary.sum, LXW_CHART_BAR);

    rows.clear();
    for (int p = 1; p <= PROJECT_COUNT; ++p) {
        if (summary.byProject[p].calls == 0) continue;
        rows.push_back({summary.projectKeys[p], summary.projectNames[p], summary.byProject[p]});
    }
    if (summary.byProject[0].calls > 0)
        rows.push_back({"--", "(ohne Projektzuordnung)", summary.byProject[0]});
    overview.table("Projekte", "Projekt", true, rows, summary.sum, LXW_CHART_BAR);

    rows.clear();
    for (const MonthTotal& month : everyMonth(summary))
        rows.push_back({monthLabel(month.key), "", month.total});
    if (summary.withoutDate.calls > 0)
        rows.push_back({std::string(WITHOUT_DATE_LABEL), "", summary.withoutDate, false});
    overview.table("Monate", "Monat", false, rows, summary.sum, LXW_CHART_COLUMN);
}

}  // namespace

int writeXlsxReport(const std::string& fileName, const ReportInput& input) {
    FileReplacement replacement(fileName);
    if (const int begun = replacement.begin(); begun != IO_OK) return begun;
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;  // rows go to disk as they are written
    lxw_workbook* book = workbook_new_opt(replacement.descriptorPath().c_str(), &options);
    if (book == nullptr) return IO_DISK_WRITE_ERROR;
    const Formats formats = makeFormats(book, input.currency);
    lxw_worksheet* callSheet = workbook_add_worksheet(book, CALLS_SHEET);
    // The rows go to libxlsxwriter's temporary file through a stdio buffer of one disk block;
    // a larger one saves most of the system calls of a long file.
    std::vector<char> rowBuffer(ROW_BUFFER_BYTES);
    if (callSheet != nullptr && callSheet->optimize_tmpfile != nullptr)
        setvbuf(callSheet->optimize_tmpfile, rowBuffer.data(), _IOFBF, rowBuffer.size());
    CallSheet calls(callSheet, formats, input.bySite);
    OverviewSheet overview(book, workbook_add_worksheet(book, OVERVIEW_SHEET), formats);

    // One pass: the rows, and the figures of the overview, which is written after them.
    ReportSummary summary;
    int result = input.rows([&](const ReportRow& row) {
        addToSummary(summary, row);
        if (summary.shown > WORKBOOK_MAX_ENTRIES) return;
        calls.add(row);
    });
    if (result == IO_OK && summary.shown > WORKBOOK_MAX_ENTRIES) result = WORKBOOK_TOO_MANY_ENTRIES;
    calls.finish();
    writeOverview(overview, summary, input.bySite);
    const int closed = resultOf(workbook_close(book));
    if (result == IO_OK) result = closed;
    if (result != IO_OK) return result;  // the replacement removes the temporary file
    return replacement.commit();
}

}  // namespace rz
