#pragma once
// Reading and writing the speed-dial directory: the ".KWZ" file of the PBX maker's
// configuration program (entries 1..200) and the program's own ".KW2" phone book (entries
// 201..400) of the same base name. Both files are kept read-only between runs.
//
// ".KWZ": header text and NUL, 200 number fields of 25 bytes, 200 name fields of 39 bytes,
// 240 bytes of local-area and blocked numbers. ".KW2": the same fields of entries 201..400,
// without header and trailer.

#include <string>
#include <string_view>

#include "base/reporter.h"
#include "directory/speed_dial_directory.h"

namespace rz {

constexpr std::string_view KWZ_EXTENSION = ".KWZ";
constexpr std::string_view KW2_EXTENSION = ".KW2";
constexpr std::string_view DEFAULT_DIRECTORY_BASE_NAME = "RIREZOR";
constexpr size_t KW2_FILE_SIZE = 200 * (25 + 39);

/// Allocates the table and reads both files, reporting progress lines and errors to reporter.
/// chosenKwzName is what the file chooser gave for "*.KWZ" with read-only files included (empty,
/// or the ESC text, when nothing was chosen). Without a readable ".KWZ" part 1 is empty, the
/// base name "RIREZOR" and the header that of pbxModel (message 6); without a readable ".KW2"
/// the built-in phone book is used. A part with a read error keeps what was read but is not
/// marked present.
void loadDirectory(Reporter& reporter, SpeedDialDirectory& directory, int pbxModel,
                   std::string_view chosenKwzName);

/// Replaces the ".KWZ" file of the base name with part 1 (a part without data gets the empty
/// local-area and blocked numbers), with progress lines; the old content stays intact on any
/// error. A file that cannot be created gives message 12 and the base name "RIREZOR" with the
/// header of pbxModel; a write error is reported. Written: directoryChanged is cleared.
bool saveSpeedDialFile(Reporter& reporter, SpeedDialDirectory& directory, int pbxModel);

/// The same for the ".KW2" phone book (part 2): written, phoneBookChanged is cleared.
bool savePhoneBookFile(Reporter& reporter, SpeedDialDirectory& directory);

}  // namespace rz
