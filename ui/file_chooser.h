#pragma once
// The file chooser ("File-Auswahl"): all files of the current folder that match a pattern,
// with size and date, to pick one with the cursor keys or the mouse.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_file.h"
#include "ui/ui.h"

namespace rz {

constexpr int MAX_CHOOSER_ENTRIES = 350;
constexpr int CHOOSER_ROWS = 10;
/// Search attribute bits: read-only files match only when this bit is given.
constexpr uint8_t ATTRIBUTE_READ_ONLY = 0x01;
/// The one-character result of leaving the chooser with Esc.
constexpr char CHOOSER_ESCAPED = '\x1b';

struct FileChooserEntry {
    std::string name;         // as stored on disk, also when longer than 8.3
    std::string displayLine;  // code page 437
};

/// The lines the chooser shows for the files, in their order: " " + name with its "." at
/// position 10, padded to 14, then size (8), day (4), ".", month (2), ".", year (4), hour (4),
/// ":", minute (2) and a blank; 42 characters. A name that fits 8.3 (12 columns without an
/// extension) is shown as it is. A longer part before the last "." keeps its start and its last
/// three characters around the cut sign "~" ("RECHNUNG_KUNDE1.FRM" shows as "RECH~DE1.FRM"), a
/// longer extension its first three characters and the sign. Where two files would still look
/// alike, every one not shown exactly as it is named shows the start of its name part with "~"
/// and a number instead ("RECHNU~1.FRM"), so that no two lines show the same name.
std::vector<std::string> chooserDisplayLines(const std::vector<FoundFile>& files);

/// The navigation state: count entries, sel selected, top..bottom shown (all 1-based).
struct ChooserView {
    int count = 0;
    int sel = 1;
    int top = 1;
    int bottom = 1;
};

ChooserView initialChooserView(int count);
/// Moves the view for an extended key (Up, Down, PgUp, PgDn, Home, End); other codes do nothing.
void moveChooserView(ChooserView& view, uint8_t scanCode);

/// The file matching mask (a wildcard pattern, case-insensitive) that the user picks:
/// - empty when no file matches; dosStatus is then the search's last status (18, no more
///   files, or 3 when the folder does not exist);
/// - the only match, without a window, when exactly one file matches;
/// - the name chosen with Enter or a left click on its line (the full name as stored on disk;
///   a click outside the list does nothing);
/// - the one character CHOOSER_ESCAPED when the user leaves with Esc or a right click
///   (dosStatus 0).
/// attributes: 20h for ordinary files, 21h to include read-only files. Of more than 350
/// matches the first 350 by name are offered.
std::string chooseFile(Ui& ui, std::string_view mask, uint8_t attributes);
/// The same, also reporting the DOS status the chooser leaves.
std::string chooseFileWithStatus(Ui& ui, std::string_view mask, uint8_t attributes, int& dosStatus);

}  // namespace rz
