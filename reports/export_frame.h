#pragma once
// What every export has in common: its progress ("Erzeuge: " and the file name, one progress
// character per record, the result and the completion text), the window it runs in, and the
// text file it writes, which replaces an existing file of the same name only when it was
// written completely.

#include <functional>
#include <string>
#include <string_view>

#include "base/reporter.h"
#include "platform/dos_file.h"
#include "ui/ui.h"

namespace rz {

constexpr char EXPORT_SEMICOLON = ';';
constexpr char EXPORT_TAB = '\t';
constexpr std::string_view EXPORT_LINE_END = "\r\n";

enum class ExportResult {
    NotCreated,  // the file could not be created (reported); nothing was written
    Failed,      // created, but writing or closing it failed (reported)
    Written,
};

/// The start of an export's progress: an empty line and the line "Erzeuge: " + shownName.
void startExportProgress(Reporter& reporter, std::string_view shownName);

/// The file could not be created: its error under the file name.
ExportResult abandonExport(Reporter& reporter, int result, std::string_view fileName);

/// The end of an export whose file was created: the final "C", two empty lines, the result of
/// the closing under the file name and, when that is 0, completionText.
ExportResult finishExport(Reporter& reporter, int result, std::string_view fileName,
                          std::string_view completionText);

/// The export window with its title around run, whose progress goes into it. When the file was
/// created: the high tone (soundOn) after a written one, then a wait of up to 15 seconds for a
/// key. True when the file was created.
bool runInExportWindow(Ui& ui, std::string_view title,
                       const std::function<ExportResult(Reporter&)>& run);

/// A text file written line by line. The lines go to a temporary file that takes the place of
/// the target at close, so an export that fails leaves an older file of that name intact.
class ExportTextFile {
  public:
    explicit ExportTextFile(const std::string& name) : replacement_(name) {}
    /// The result of creating the file.
    int create() { return replacement_.begin(); }
    /// text followed by CR LF; after a failed write nothing more is written.
    void writeLine(std::string_view text);
    /// text as it stands (lines already ended), for a writer that gathers many lines at once.
    void write(std::string_view text);
    /// The first write error, else the result of putting the file in place.
    int close();
    /// Removes what was written; the target stays as it was.
    void abandon() { replacement_.abandon(); }

  private:
    FileReplacement replacement_;
    int writeError_ = IO_OK;
};

}  // namespace rz
