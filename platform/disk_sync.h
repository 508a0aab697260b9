#pragma once
// Putting what was written on disk before going on: a record acknowledged or a name handed over
// must survive a power cut.

namespace rz {

/// Puts the data of the open file fd on disk (not its times). Returns an I/O result code
/// (platform/dos_file.h).
int syncFileData(int fd);

/// Puts the names of the open folder folderFd on disk: a file created, renamed or removed in it
/// is only then sure to stay so. Returns an I/O result code.
int syncFolder(int folderFd);

}  // namespace rz
