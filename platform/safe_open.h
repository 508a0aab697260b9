#pragma once
// Opening files in a folder that other users may write. The data folder is shared by the
// receiver service, office users and cron jobs, so a name found there may have been planted:
// it is never followed when it is a symbolic link, an open never blocks on a pipe, and only a
// regular file is used. Every file the programs open goes through these functions (DosFile and
// FileReplacement use them too).

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace rz {

// I/O result codes of refused files, beside those of platform/dos_file.h.
constexpr int IO_LINK_REFUSED = 170;      // the name is a symbolic link
constexpr int IO_NOT_REGULAR_FILE = 171;  // a device, pipe or socket has the name
constexpr int IO_FOREIGN_OWNER = 173;     // the file belongs to another user

/// Whether a link may stand for the file: only for reading a path the user typed (a program
/// argument); nothing is ever written through a link.
enum class LinkRule {
    Refused,
    FollowedForReading,
};

/// Opens name relative to folderFd (AT_FDCWD: the current folder) with flags (O_RDONLY,
/// O_RDWR, O_CREAT, ... ; O_NOFOLLOW, O_NONBLOCK and O_CLOEXEC are added) and checks with fstat
/// that a regular file was opened; the descriptor is blocking again when it is returned. A
/// folder gives IO_ACCESS_DENIED, a link IO_LINK_REFUSED, any other kind IO_NOT_REGULAR_FILE.
/// Returns an I/O result code; fd is the open descriptor on IO_OK, else -1.
int openRegularFile(int folderFd, const std::string& name, int flags, mode_t mode, int& fd,
                    LinkRule links = LinkRule::Refused);

/// Creates a new regular file in folderFd exclusively (O_CREAT|O_EXCL|O_NOFOLLOW) under the
/// name prefix + random letters, which nobody can guess beforehand; name receives the name.
/// Returns an I/O result code; fd is the open descriptor (read and write) on IO_OK, else -1.
int createTemporaryFile(int folderFd, const std::string& prefix, mode_t mode, std::string& name,
                        int& fd);

/// Sets or clears the read-only attribute (no write permission bits) on an open descriptor.
int setReadOnlyOn(int fd, bool readOnly);

/// Sets the permission bits of an open descriptor.
int setPermissionsOn(int fd, unsigned mode);

}  // namespace rz
