#pragma once
// The file items of the quit menu: another charge file ("[W]") and a new, empty one ("[N]"),
// and the rule for the name of a new charge file.

#include <string>

#include "app/program.h"

namespace rz {

/// The longest name the new-file item accepts, without path and extension.
constexpr size_t NEW_FILE_NAME_LENGTH = 8;

/// Cuts name to its base: the part before the first ".", without the path up to the last "\"
/// (or "/"), and without a drive up to and including the first ":".
void shortenNewFileName(std::string& name);

/// shortenNewFileName; then true when at most 8 characters are left that a file name can hold
/// (isCreatableFileName). Otherwise false after message 1 (a wildcard or a control character)
/// or message 305 (too long).
bool validateNewFileName(Ui& ui, std::string& name);

/// Lets the user choose another "*.GEB" file with the file chooser and loads it. Without a
/// choice (Esc, or no charge file at all) the current file stays loaded.
void changeChargeFile(Program& program);

/// Asks for the name of a new charge file until validateNewFileName accepts it, creates the
/// empty file <name>.GEB in the current folder and makes it current. An empty name or Esc
/// creates nothing; an existing file is emptied only when the user agrees. When the creation fails
/// the old file stays current.
void createNewChargeFile(Program& program);

}  // namespace rz
