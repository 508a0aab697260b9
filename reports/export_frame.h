#pragma once
// What every export has in common: its window ("Erzeuge: " and the file name, one progress
// character per record, the result and the completion text) and the text file it writes, which
// replaces an existing file of the same name only when it was written completely.

#include <string>
#include <string_view>

#include "platform/dos_file.h"
#include "ui/ui.h"

namespace rz {

constexpr char EXPORT_SEMICOLON = ';';
constexpr char EXPORT_TAB = '\t';
constexpr std::string_view EXPORT_LINE_END = "\r\n";

/// Opens the export window with its title, an empty line and the line "Erzeuge: " + shownName.
void openExportWindow(Ui& ui, std::string_view title, std::string_view shownName);

/// One progress character into the export window.
void writeProgress(Ui& ui, char mark);

/// The file could not be created: its error under the file name, then the window closes.
void abandonExportWindow(Ui& ui, int result, std::string_view fileName);

/// The end of an export whose file was created: the final "C", two empty lines, the result of
/// the closing under the file name and, when that is 0, the high tone (soundOn) and
/// completionText. Waits up to 15 seconds for a key and closes the window.
void finishExportWindow(Ui& ui, int result, std::string_view fileName,
                        std::string_view completionText);

/// A text file written line by line. The lines go to a temporary file that takes the place of
/// the target at close, so an export that fails leaves an older file of that name intact.
class ExportTextFile {
  public:
    explicit ExportTextFile(const std::string& name) : replacement_(name) {}
    /// The result of creating the file.
    int create() { return replacement_.begin(); }
    /// text followed by CR LF; after a failed write nothing more is written.
    void writeLine(std::string_view text);
    /// The first write error, else the result of putting the file in place.
    int close();
    /// Removes what was written; the target stays as it was.
    void abandon() { replacement_.abandon(); }

  private:
    FileReplacement replacement_;
    int writeError_ = IO_OK;
};

}  // namespace rz
