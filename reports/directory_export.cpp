/*
 * Exports the speed-dial directory in three formats, each by a writer that works on a Reporter
 * alone and a wrapper that runs it in an export window. The writers share one course: they build
 * the name from the directory's base name, start the progress display, create the file and abandon
 * the export if that fails. They then write a record or line with a progress mark for each entry
 * exportedEntries lists, close the file and hand the result of closing to finishExport.
 */
#include "reports/directory_export.h"

#include <vector>

#include "reports/dbf_writer.h"
#include "reports/export_frame.h"

namespace rz {

namespace {

// The entries an export covers: those of the present parts with a number.
std::vector<int> exportedEntries(const SpeedDialDirectory& directory) {
    std::vector<int> indexes;
    // An empty directory has no entries to index, whatever range its parts would give.
    if (directory.entries.empty()) return indexes;
    const EntryRange range = entryRange(directory.directoryParts);
    // The range includes its last index, so entries has to hold at least range.last + 1 elements.
    for (int k = range.first; k <= range.last; ++k)
        if (!directory.entries[k].number.empty()) indexes.push_back(k);
    return indexes;
}

bool inPhoneBook(int index) {
    return index >= PHONE_BOOK_FIRST;
}

std::string exportName(const SpeedDialDirectory& directory, std::string_view extension) {
    return directory.directoryBaseName + std::string(extension);
}

}  // namespace

std::string speedDialCode(int index) {
    return (inPhoneBook(index) ? "i" : "#") + std::to_string(index + SPEED_DIAL_CODE_OFFSET);
}

ExportResult writeDirectoryDbf(Reporter& reporter, const SpeedDialDirectory& directory,
                               const DateTime& today) {
    const std::string name = exportName(directory, ".DBF");
    startExportProgress(reporter, name);
    DbfFile dbf;
    // dbfCreate lays out the header from these, so they are set first. KWZ takes "#" or "i" and
    // three digits, as in "i300".
    dbf.fields = {{"KWZ", 'C', 4, 0}, {"RUFNUMMER", 'C', 25, 0}, {"TEILNEHMER", 'C', 30, 0}};
    if (dbfCreate(dbf, name, today) != IO_OK) {
        return abandonExport(reporter, dbf.dbfResult, name);
    }
    for (const int k : exportedEntries(directory)) {
        const SpeedDialEntry& entry = directory.entries[k];
        // The results in this loop are not looked at: the handle keeps the first failed write, and
        // dbfClose returns it through dbfResult.
        dbfAppendBlank(dbf);
        dbfPutValue(dbf, "KWZ", speedDialCode(k));
        dbfPutValue(dbf, "RUFNUMMER", entry.number);
        dbfPutValue(dbf, "TEILNEHMER", visibleName(entry));
        reporter.progressMark(inPhoneBook(k) ? 'i' : '#');
    }
    dbfClose(dbf, today);
    return finishExport(reporter, dbf.dbfResult, name, "Konvertierung abgeschlossen.");
}

ExportResult writeDirectoryText(Reporter& reporter, const SpeedDialDirectory& directory,
                                char separator) {
    const std::string name = exportName(directory, ".TXT");
    startExportProgress(reporter, name);
    ExportTextFile file(name);
    if (const int result = file.create(); result != IO_OK) {
        return abandonExport(reporter, result, name);
    }
    const std::string sep(1, separator);
    for (const int k : exportedEntries(directory)) {
        const SpeedDialEntry& entry = directory.entries[k];
        file.writeLine(speedDialCode(k) + sep + std::string(visibleName(entry)) + sep +
                       entry.number);
        reporter.progressMark(inPhoneBook(k) ? 'i' : '#');
    }
    return finishExport(reporter, file.close(), name, "Export abgeschlossen.");
}

ExportResult writePhoneBook(Reporter& reporter, const SpeedDialDirectory& directory) {
    const std::string name = exportName(directory, ".TLB");
    startExportProgress(reporter, name);
    ExportTextFile file(name);
    if (const int result = file.create(); result != IO_OK) {
        return abandonExport(reporter, result, name);
    }
    file.writeLine("[Telefonbuch]");
    for (const int k : exportedEntries(directory)) {
        const SpeedDialEntry& entry = directory.entries[k];
        // The line for entry 1 carries the plain number 100, without the "#" that speedDialCode
        // would put in front.
        const int code = inPhoneBook(k) ? 0 : k + SPEED_DIAL_CODE_OFFSET;
        file.writeLine(std::string(visibleName(entry)) + ";;;" + entry.number + ";" +
                       std::to_string(code) + ";");
        reporter.progressMark(inPhoneBook(k) ? '.' : '#');
    }
    file.writeLine("[Ende Telefonbuch]");
    return finishExport(reporter, file.close(), name, "Export abgeschlossen.");
}

bool exportDirectoryDbf(Ui& ui, const SpeedDialDirectory& directory) {
    return runInExportWindow(ui, "Kurzwahlexport nach dBase", [&](Reporter& reporter) {
        // The clock is read once, so dbfCreate and dbfClose date the header alike even when the
        // export runs past midnight.
        return writeDirectoryDbf(reporter, directory, ui.backend.now());
    });
}

bool exportDirectoryText(Ui& ui, const SpeedDialDirectory& directory, char separator) {
    return runInExportWindow(ui, "Kurzwahlexport in Text", [&](Reporter& reporter) {
        return writeDirectoryText(reporter, directory, separator);
    });
}

bool exportPhoneBook(Ui& ui, const SpeedDialDirectory& directory) {
    return runInExportWindow(ui, "Kurzwahlexport nach *.TLB", [&](Reporter& reporter) {
        return writePhoneBook(reporter, directory);
    });
}

}  // namespace rz
