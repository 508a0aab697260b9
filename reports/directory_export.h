#pragma once
// The exports of the speed-dial directory: a dBase file, a text file with ";" or TAB between
// the fields and a phone-book file, named directoryBaseName + ".DBF", ".TXT" or ".TLB" in the
// current folder. They cover the entries of the present parts (1..200, or 1..400 with the phone
// book) and skip free entries. Entry k has the speed-dial code k + 99, written "#" + code for
// entries 1..200 and "i" + code for the phone book.

#include <string>

#include "base/reporter.h"
#include "directory/speed_dial_directory.h"
#include "platform/date_time.h"
#include "reports/export_frame.h"
#include "ui/ui.h"

namespace rz {

/// "#100" for entry 1, "i300" for entry 201.
std::string speedDialCode(int index);

/// Fields KWZ (C 4), RUFNUMMER (C 25) and TEILNEHMER (C 30), record length 60, dated today; a
/// progress mark per entry ("#" part 1, "i" phone book) and the outcome.
[[nodiscard]] ExportResult writeDirectoryDbf(Reporter& reporter,
                                             const SpeedDialDirectory& directory,
                                             const DateTime& today);

/// Lines of code, name and number separated by separator; no header line.
[[nodiscard]] ExportResult writeDirectoryText(Reporter& reporter,
                                              const SpeedDialDirectory& directory, char separator);

/// "[Telefonbuch]", one line name;;;number;code; per entry (code 0 for the phone book),
/// "[Ende Telefonbuch]"; progress marks "#" and ".".
[[nodiscard]] ExportResult writePhoneBook(Reporter& reporter, const SpeedDialDirectory& directory);

/// writeDirectoryDbf in the window "Kurzwahlexport nach dBase". Returns false when the file
/// could not be created, true when the export ran to its end (its result shown).
bool exportDirectoryDbf(Ui& ui, const SpeedDialDirectory& directory);

/// writeDirectoryText in the window "Kurzwahlexport in Text"; the result as exportDirectoryDbf.
bool exportDirectoryText(Ui& ui, const SpeedDialDirectory& directory, char separator);

/// writePhoneBook in the window "Kurzwahlexport nach *.TLB"; the result as exportDirectoryDbf.
bool exportPhoneBook(Ui& ui, const SpeedDialDirectory& directory);

}  // namespace rz
