#pragma once
// A folder that others may remove, or replace by another, while a program works in it (the
// shared data folder): entering and opening it by the path the user gave, telling whether the
// open folder is still the one that path names, and the stamp that tells a file replaced in
// place from the one read before.

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace rz {

/// Makes path the current folder. Links in the path are followed: it is the user's, not a
/// name found in the shared folder. Returns an I/O result code (platform/dos_file.h).
int enterFolder(const std::string& path);

/// Opens the folder path (links in it followed, as above) for the *at functions and fstat.
/// Returns an I/O result code; fd is the descriptor on IO_OK, else -1.
int openFolder(const std::string& path, int& fd);

/// Whether the folder open as folderFd is still the one path names: false once it has been
/// removed (no name is left to it) or another folder stands at path, and while nothing does.
bool folderStillAt(int folderFd, const std::string& path);

/// What changes when a file is written, or replaced by another under the same name.
struct FileStamp {
    int64_t size = 0;
    int64_t modifiedNs = 0;  // modification time in nanoseconds
    ino_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};

/// The stamp of the regular file name (relative to the current folder), never through a link;
/// an empty stamp when no regular file has the name.
FileStamp fileStamp(const std::string& name);

}  // namespace rz
