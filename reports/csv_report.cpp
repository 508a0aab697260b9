#include "reports/csv_report.h"

#include <array>
#include <bit>
#include <charconv>
#include <vector>

#include "charges/cost_rules.h"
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

// Writes the CSV rows of entries. The fields that repeat from row to row are converted and
// quoted once: those of each subscriber and project, of each distinct number with its directory
// name, and of recently met amounts.
class CsvRows {
  public:
    explicit CsvRows(const ReportSources& sources) : sources_(sources) {
        for (int code = 0; code < SUBSCRIBER_CODE_COUNT; ++code)
            subscribers_[code] = std::to_string(code) + CSV_SEPARATOR +
                                 csvField(subscriberName(sources, code)) + CSV_SEPARATOR;
        const std::string currency = csvField(trimmedReportText(sources.costs.currencySymbol));
        for (int p = 0; p <= PROJECT_COUNT; ++p)
            projects_[p] = CSV_SEPARATOR + currency + CSV_SEPARATOR +
                           (p != 0 ? std::to_string(p) : std::string()) + CSV_SEPARATOR +
                           csvField(projectName(sources, p)) + std::string(EXPORT_LINE_END);
    }

    void append(std::string& out, const StoredEntry& entry) {
        const ChargeEntry& e = entry.record;
        const CostSettings& costs = sources_.costs;
        const char typeByte = static_cast<char>(e.callType);
        const std::string_view type(&typeByte, 1);
        if (needsQuotes(type) || beginsLikeAFormula(type)) {
            out += csvField(type);
        } else {
            out += type;
        }
        out += CSV_SEPARATOR;
        out += subscribers_[e.subscriber];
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
        out += numberFields(entry);
        out += CSV_SEPARATOR;
        out += connectionTime(e);
        out += CSV_SEPARATOR;
        appendNumber(out, entryUnits(e, costs));
        out += CSV_SEPARATOR;
        const int project = entryProject(entry, costs);
        out += amountField(entryAmount(e, project, costs));
        out += projects_[project];
    }

  private:
    struct NumberFields {
        std::uint16_t directoryIndex = 0;
        std::string text;  // number;name
    };
    struct CachedAmount {
        bool used = false;
        std::uint64_t bits = 0;
        std::string text;
    };

    std::string makeNumberFields(const StoredEntry& entry) const {
        const std::string name = entry.directoryIndex != 0
                                     ? directoryName(sources_, entry.directoryIndex, entry.record)
                                     : std::string();
        return csvField(reportNumber(sources_, entry.record)) + CSV_SEPARATOR + csvField(name);
    }

    const std::string& numberFields(const StoredEntry& entry) {
        // A compensation booking shows a text of its own in place of its number.
        if (entry.record.callType == CallType::Compensation) {
            uncached_ = makeNumberFields(entry);
            return uncached_;
        }
        bool inserted = false;
        NumberFields& fields = numbers_.find(entry.record.number, inserted).value;
        if (inserted) {
            fields = {entry.directoryIndex, makeNumberFields(entry)};
        } else if (fields.directoryIndex != entry.directoryIndex) {
            // The same number found under another entry (a directory changed meanwhile).
            uncached_ = makeNumberFields(entry);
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

    const ReportSources& sources_;
    std::array<std::string, SUBSCRIBER_CODE_COUNT> subscribers_;  // "21;Chef;"
    std::array<std::string, PROJECT_COUNT + 1> projects_;         // ";EUR;3;Projekt" CR LF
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
    file.writeLine(std::string(UTF8_BYTE_ORDER_MARK) +
                   "Typ;Tln;Teilnehmer;Datum;Uhrzeit;Rufnummer;Name;Dauer;Einheiten;Betrag;"
                   "Währung;Proj.-Nr.;Projekt");
    CsvRows rows(input.sources);
    std::string piece;
    piece.reserve(OUTPUT_PIECE_BYTES + OUTPUT_PIECE_BYTES / 8);
    const int result = input.entries([&](const StoredEntry& entry) {
        rows.append(piece, entry);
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
