#pragma once
// Renaming a file only while its new name is free: how a batch is handed to another program that
// takes the file under that name, so that a file it has not taken yet is never replaced.

#include <string>

namespace rz {

/// Renames from to to, both names in the folder folderFd, unless something stands at to. Where
/// the file system cannot rename without replacing, the file gets the new name as a second link
/// and loses the old one (a kill between the two leaves both names on one file). Returns an I/O
/// result code (platform/dos_file.h); nameTaken is true when to existed and nothing was changed.
int renameIfFree(int folderFd, const std::string& from, const std::string& to, bool& nameTaken);

}  // namespace rz
