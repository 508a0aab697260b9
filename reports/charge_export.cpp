/*
 * Turns the stored entries into a dBase or a text file. Both writers go the same way: they name
 * the file after the charge file, start the progress display, create the file, and for each entry
 * build an ExportedEntry that putChargeRecord or chargeTextLine writes out. A failed creation goes
 * to abandonExport, the result after closing to finishExport. The two functions that take a Ui run
 * the writers in a window.
 */
#include "reports/charge_export.h"

#include <vector>

#include "base/german_text.h"
#include "base/text_format.h"
#include "charges/cost_rules.h"
#include "charges/full_year.h"
#include "charges/shortened_number.h"
#include "directory/number_lookup.h"
#include "platform/cp437.h"
#include "reports/charge_number_text.h"
#include "reports/dbf_writer.h"
#include "reports/export_frame.h"
#include "ui/ui.h"

namespace rz {

namespace {

constexpr std::string_view NO_DURATION_TEXT = "--:--:--";
// The directory name goes into the exports with at most this many characters, the last of
// them being the name's end mark.
constexpr size_t EXPORT_NAME_LENGTH = 22;

// Each field is given as name, type, width and decimals. putChargeRecord addresses the fields by
// these names, so a name changed here must change there too. dBase field names hold at most 10
// characters, which "PROJ.-GEB." uses up.
std::vector<DbfField> chargeFields() {
    return {{"TYP", 'C', 1, 0},       {"TLN", 'N', 3, 0},       {"NAME", 'C', 5, 0},
            {"DATUM", 'D', 10, 0},    {"ZEIT", 'C', 5, 0},      {"RUFNUMMER", 'C', 18, 0},
            {"EINHEITEN", 'N', 6, 0}, {"DAUER", 'C', 8, 0},     {"RIREZOR", 'N', 8, 2},
            {"ZIEL", 'C', 25, 0},     {"PROJ.-NR.", 'N', 3, 0}, {"PROJEKT", 'C', 30, 0},
            {"PROJ.-GEB.", 'N', 8, 2}};
}

// Index 0 stands for a number without a directory entry. The last character left after the cut is
// dropped: a name of 10 characters gives 9, one of 30 is cut to 22 and gives 21, and an empty one
// stays empty.
std::string directoryName(const SpeedDialDirectory& directory, uint16_t index) {
    if (index == 0) return std::string(UNKNOWN_NAME_TEXT);
    std::string name = directory.entries[index].name.substr(0, EXPORT_NAME_LENGTH);
    if (!name.empty()) name.pop_back();
    return name;
}

std::string durationText(const ChargeEntry& e) {
    if (e.callType != CallType::Memory) return std::string(NO_DURATION_TEXT);
    return connectionTimeText(e.durationHours, e.durationMinutes, e.durationSeconds);
}

// Everything one exported line or record is made of.
struct ExportedEntry {
    // Refers to the stored entry, which must outlive this object; the writers use it up within one
    // loop step.
    const ChargeEntry& record;
    std::string number;  // without blanks, shortened as configured
    std::string target;  // directory name or "-?-"
    int project = 0;
};

// The directory is searched with the whole number, blanks included, while the exported number
// first loses its blanks and is then shortened. A search with the shortened number could miss the
// entry or find another one.
ExportedEntry exported(const StoredEntry& entry, const ChargeExportSources& sources,
                       const NumberMatcher& matcher) {
    return {entry.record,
            shortenedNumber(exportNumberText(entry.record), sources.record.shortenDigits),
            directoryName(sources.directory, matcher.find(chargeNumberText(entry.record))),
            entryProject(entry, sources.costs)};
}

// Fills the blank record that dbfAppendBlank has just added, so that call must come first. Numeric
// fields are passed as Real48 values, character and date fields as text.
void putChargeRecord(DbfFile& dbf, const ExportedEntry& e, const ChargeExportSources& sources) {
    const ChargeEntry& r = e.record;
    dbfPutValue(dbf, "TYP", std::string(1, static_cast<char>(r.callType)));
    dbfPutValue(dbf, "TLN", encodeReal48(r.subscriber));
    dbfPutValue(dbf, "NAME", sources.subscribers.codes[r.subscriber].name);
    // The calendar year, so that the date field always holds a valid date.
    dbfPutValue(dbf, "DATUM", paddedDateText(r.day, r.month, fullYear(r.year)));
    dbfPutValue(dbf, "ZEIT", timeText(r.hour, r.minute));
    dbfPutValue(dbf, "RUFNUMMER", e.number);
    dbfPutValue(dbf, "EINHEITEN", encodeReal48(r.units));
    dbfPutValue(dbf, "DAUER", durationText(r));
    dbfPutValue(dbf, "RIREZOR", encodeReal48(signedAmountHundredths(r) / 100.0));
    dbfPutValue(dbf, "ZIEL", e.target);
    dbfPutValue(dbf, "PROJ.-NR.", encodeReal48(e.project));
    // Project numbers start at 1. The names lie in projects from index 0, but the rates lie in
    // projectRates at the number itself: project 3 has its name in projects[2] and its rate in
    // projectRates[3]. Without a project the general unit cost is written as the rate.
    if (e.project != 0) {
        dbfPutValue(dbf, "PROJEKT", sources.record.projects[e.project - 1].name);
        dbfPutValue(dbf, "PROJ.-GEB.", encodeReal48(sources.costs.projectRates[e.project]));
    } else {
        dbfPutValue(dbf, "PROJEKT", NO_PROJECT_TEXT);
        dbfPutValue(dbf, "PROJ.-GEB.", encodeReal48(sources.costs.unitCost));
    }
}

// The amount with a decimal comma, as the text export writes it: "1,45", "-0,05".
std::string commaAmountText(int32_t hundredths) {
    // The text ends in a point and two decimals, so the point is the third character from the end:
    // 145 gives "1.45", where index 1 becomes the comma.
    std::string text = amountText(hundredths / 100.0, 0);
    text[text.size() - 3] = ',';
    return text;
}

std::string chargeTextLine(const ExportedEntry& e, const ChargeExportSources& sources,
                           char separator) {
    const ChargeEntry& r = e.record;
    const std::string sep(1, separator);
    std::string line = std::string(1, static_cast<char>(r.callType)) + sep +
                       sources.subscribers.codes[r.subscriber].name + sep + std::to_string(r.day) +
                       "." + std::to_string(r.month) + "." + std::to_string(fullYear(r.year)) +
                       sep + timeText(r.hour, r.minute) + sep + e.number + sep +
                       std::to_string(r.units) + sep + durationText(r) + sep +
                       commaAmountText(signedAmountHundredths(r)) + sep + e.target + sep;
    if (e.project == 0) return line + std::string(NO_PROJECT_TEXT);
    // The code names of the projects share the subscriber table, project 3 being at
    // PROJECT_CODE_BASE + 3.
    return line + sources.subscribers.codes[PROJECT_CODE_BASE + e.project].name + sep +
           sources.record.projects[e.project - 1].name + sep +
           amountText(sources.costs.projectRates[e.project], 8);
}

// The columns follow the order in which chargeTextLine joins its fields, so the two must be
// changed together.
std::string chargeTextHeader(char separator) {
    const std::string sep(1, separator);
    return "Typ" + sep + "Intern" + sep + "Datum" + sep + "Zeit" + sep + "Rufnummer" + sep + "TE" +
           sep + "Dauer" + sep + cp437("Gebühr") + sep + "Teilnehmer" + sep + "Proj.-Nr." + sep +
           "Projekt" + sep + "VE";
}

}  // namespace

// The folder is removed first, since a "." in it would otherwise cut the name short:
// "daten.alt/juli.1.geb" gives "juli". A name without a "." stays whole.
std::string chargeExportBaseName(std::string_view chargeFileName) {
    const size_t slash = chargeFileName.find_last_of('/');
    if (slash != std::string_view::npos) chargeFileName.remove_prefix(slash + 1);
    return std::string(chargeFileName.substr(0, chargeFileName.find('.')));
}

std::string chargeExportFileName(const EntryStore& store, std::string_view extension) {
    return upperCaseGerman(chargeExportBaseName(store.chargeFileName) + std::string(extension));
}

ExportResult writeChargesDbf(Reporter& reporter, const ChargeExportSources& sources,
                             const DateTime& today) {
    const std::string name = chargeExportFileName(sources.store, ".DBF");
    startExportProgress(reporter, name);
    DbfFile dbf;
    dbf.fields = chargeFields();
    if (dbfCreate(dbf, name, today) != IO_OK) {
        return abandonExport(reporter, dbf.dbfResult, name);
    }
    // Built once for the whole run and shared by all entries.
    const NumberMatcher matcher(sources.directory);
    for (const StoredEntry& entry : sources.store.entries) {
        dbfAppendBlank(dbf);
        putChargeRecord(dbf, exported(entry, sources, matcher), sources);
        reporter.progressMark('D');
    }
    // The loop does not look at dbfResult; its value after this call is what finishExport gets, so
    // the file has to be closed first.
    dbfClose(dbf, today);
    return finishExport(reporter, dbf.dbfResult, name, "Konvertierung abgeschlossen.");
}

ExportResult writeChargesText(Reporter& reporter, const ChargeExportSources& sources,
                              char separator) {
    const std::string name = chargeExportFileName(sources.store, ".TXT");
    startExportProgress(reporter, name);
    ExportTextFile file(name);
    if (const int result = file.create(); result != IO_OK) {
        return abandonExport(reporter, result, name);
    }
    file.writeLine(chargeTextHeader(separator));
    const NumberMatcher matcher(sources.directory);
    for (const StoredEntry& entry : sources.store.entries) {
        file.writeLine(chargeTextLine(exported(entry, sources, matcher), sources, separator));
        reporter.progressMark('D');
    }
    return finishExport(reporter, file.close(), name, "Export abgeschlossen.");
}

bool exportChargesDbf(Ui& ui, const ChargeExportSources& sources) {
    return runInExportWindow(ui, "Datenexport nach dBase", [&](Reporter& reporter) {
        return writeChargesDbf(reporter, sources, ui.backend.now());
    });
}

bool exportChargesText(Ui& ui, const ChargeExportSources& sources, char separator) {
    return runInExportWindow(ui, "Datenexport in Text", [&](Reporter& reporter) {
        return writeChargesText(reporter, sources, separator);
    });
}

}  // namespace rz
