#include "reports/csv_report.h"

#include <array>
#include <bit>
#include <charconv>
#include <vector>

#include "charges/full_year.h"
#include "platform/dos_file.h"
#include "reports/export_frame.h"
#include "reports/number_table.h"
#include "reports/report_text.h"

namespace rz {

namespace {

// The rows are gathered in memory and written in pieces of about this size.
constexpr std::size_t OUTPUT_PIECE_BYTES = 1 << 20;
constexpr int AMOUNT_CACHE_BITS = 12;
constexpr std::size_t AMOUNT_CACHE_SLOTS = std::size_t{1} << AMOUNT_CACHE_BITS;

bool needsQuotes(std::string_view field) {
    for (const char c : field)
        if (c == CSV_SEPARATOR || c == '"' || c == '\r' || c == '\n') return true;
    return false;
}

// A plain decimal number: an optional sign, digits, and optionally a point with digits
// ("-0.13", "12", "+5"). A spreadsheet reads it as a number, never as a formula.
bool isCsvNumber(std::string_view field) {
    std::size_t i = 0;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) ++i;
    const auto digits = [&field, &i] {
        const std::size_t first = i;
        while (i < field.size() && field[i] >= '0' && field[i] <= '9') ++i;
        return i > first;
    };
    if (!digits()) return false;
    if (i < field.size() && field[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    return i == field.size();
}

// Spreadsheets take a cell beginning with one of these as a formula; TAB and CR because some
// of them strip leading white space before they look.
bool beginsLikeAFormula(std::string_view field) {
    if (field.empty()) return false;
    switch (field.front()) {
        case '=':
        case '+':
        case '-':
        case '@':
        case '\t':
        case '\r':
            return !isCsvNumber(field);
        default:
            return false;
    }
}

void appendNumber(std::string& out, unsigned value) {
    char digits[16];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end.ptr);
}

// value with a '0' in front when it has one digit.
void appendTwoDigits(std::string& out, unsigned value) {
    if (value >= 100) return appendNumber(out, value);
    const char digits[2] = {static_cast<char>('0' + value / 10),
                            static_cast<char>('0' + value % 10)};
    out.append(digits, 2);
}

// Writes the CSV rows. The fields that repeat from row to row are converted and quoted once:
// those of each subscriber and project, of each distinct number with its directory name, and
// of recently met amounts.
class CsvRows {
  public:
    CsvRows(const std::string& currency, bool bySite)
        : currency_(csvField(currency)), bySite_(bySite) {}

    void append(std::string& out, const ReportRow& row) {
        const ChargeEntry& e = *row.entry;
        if (bySite_) {
            if (*row.site != site_ || siteField_.empty()) {
                site_ = *row.site;
                siteField_ = csvField(site_) + CSV_SEPARATOR;
            }
            out += siteField_;
        }
        const std::string_view type(&row.type, 1);
        if (needsQuotes(type) || beginsLikeAFormula(type)) {
            out += csvField(type);
        } else {
            out += type;
        }
        out += CSV_SEPARATOR;
        out += cached(subscribers_[row.subscriber], *row.subscriberName, [&] {
            return std::to_string(row.subscriber) + CSV_SEPARATOR +
                   csvField(row.subscriberName->empty() ? defaultSubscriberName(row.subscriber)
                                                        : *row.subscriberName) +
                   CSV_SEPARATOR;
        });
        if (hasCalendarDate(e)) {  // else empty: no program would read 2026-02-30
            appendNumber(out, static_cast<unsigned>(fullYear(e.year)));
            out += '-';
            appendTwoDigits(out, e.month);
            out += '-';
            appendTwoDigits(out, e.day);
        }
        out += CSV_SEPARATOR;
        appendTwoDigits(out, e.hour);
        out += ':';
        appendTwoDigits(out, e.minute);
        out += CSV_SEPARATOR;
        out += numberFields(row);
        out += CSV_SEPARATOR;
        out += connectionTime(e);
        out += CSV_SEPARATOR;
        appendNumber(out, row.units);
        out += CSV_SEPARATOR;
        out += amountField(row.amount);
        out += cached(projects_[row.project], *row.projectName, [&] {
            return CSV_SEPARATOR + currency_ + CSV_SEPARATOR +
                   (row.project != 0 ? std::to_string(row.project) : std::string()) +
                   CSV_SEPARATOR + csvField(*row.projectName) + std::string(EXPORT_LINE_END);
        });
    }

  private:
    // The fields of a subscriber or project, made again when its name differs from the one
    // they were made of (rows of another site).
    struct NamedFields {
        bool made = false;
        std::string name, text;
    };
    struct NumberFields {
        std::string number, name;  // what text was made of
        std::string text;          // number;name
    };
    struct CachedAmount {
        bool used = false;
        std::uint64_t bits = 0;
        std::string text;
    };

    template <class Make>
    static const std::string& cached(NamedFields& fields, std::string_view name, Make make) {
        if (!fields.made || fields.name != name) fields = {true, std::string(name), make()};
        return fields.text;
    }

    static std::string makeNumberFields(const ReportRow& row) {
        return csvField(*row.number) + CSV_SEPARATOR + csvField(*row.name);
    }

    const std::string& numberFields(const ReportRow& row) {
        // A compensation booking shows a text of its own in place of its number.
        if (row.entry->callType == CallType::Compensation) {
            uncached_ = makeNumberFields(row);
            return uncached_;
        }
        bool inserted = false;
        NumberFields& fields = numbers_.find(row.entry->number, inserted).value;
        if (inserted) {
            fields = {*row.number, *row.name, makeNumberFields(row)};
        } else if (fields.number != *row.number || fields.name != *row.name) {
            // The same number shown otherwise (a directory changed meanwhile, another site).
            uncached_ = makeNumberFields(row);
            return uncached_;
        }
        return fields.text;
    }

    const std::string& amountField(double amount) {
        const auto bits = std::bit_cast<std::uint64_t>(amount);
        CachedAmount& slot = amounts_[(bits * 0x9E3779B97F4A7C15u) >> (64 - AMOUNT_CACHE_BITS)];
        if (!slot.used || slot.bits != bits) slot = {true, bits, csvField(shownAmount(amount))};
        return slot.text;
    }

    std::string currency_;
    bool bySite_;
    std::string site_, siteField_;                                // of the last row
    std::array<NamedFields, SUBSCRIBER_CODE_COUNT> subscribers_;  // "21;Chef;"
    std::array<NamedFields, PROJECT_COUNT + 1> projects_;         // ";EUR;3;Projekt" CR LF
    NumberTable<NumberFields> numbers_;                           // by the entry's number
    std::string uncached_;
    std::vector<CachedAmount> amounts_ = std::vector<CachedAmount>(AMOUNT_CACHE_SLOTS);
};

}  // namespace

std::string csvField(std::string_view field) {
    // The mark is part of the field's text: in the quotes when the field is quoted.
    const std::string_view textMark = beginsLikeAFormula(field) ? "'" : "";
    if (!needsQuotes(field)) return std::string(textMark) + std::string(field);
    std::string quoted = "\"";
    quoted += textMark;
    for (const char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

int writeCsvReport(const std::string& fileName, const ReportInput& input) {
    ExportTextFile file(fileName);
    if (const int created = file.create(); created != IO_OK) return created;
    file.writeLine(std::string(UTF8_BYTE_ORDER_MARK) + (input.bySite ? "Standort;" : "") +
                   "Typ;Tln;Teilnehmer;Datum;Uhrzeit;Rufnummer;Name;Dauer;Einheiten;Betrag;"
                   "Währung;Proj.-Nr.;Projekt");
    CsvRows rows(input.currency, input.bySite);
    std::string piece;
    piece.reserve(OUTPUT_PIECE_BYTES + OUTPUT_PIECE_BYTES / 8);
    const int result = input.rows([&](const ReportRow& row) {
        rows.append(piece, row);
        if (piece.size() >= OUTPUT_PIECE_BYTES) {
            file.write(piece);
            piece.clear();
        }
    });
    if (result != IO_OK) {
        file.abandon();
        return result;
    }
    file.write(piece);
    return file.close();
}

}  // namespace rz
