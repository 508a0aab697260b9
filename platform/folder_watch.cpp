/*
 * Wraps chdir, open and stat calls on a shared folder, turning errno into I/O codes straight after
 * a failed call, before anything can overwrite it.
 */
#include "platform/folder_watch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_file.h"

namespace rz {

namespace {

// A folder that is not there is a path not found, not a file.
int folderError(int error) {
    return error == ENOENT ? IO_PATH_NOT_FOUND : ioResultFromErrno(error);
}

}  // namespace

int enterFolder(const std::string& path) {
    return chdir(path.c_str()) == 0 ? IO_OK : folderError(errno);
}

int openFolder(const std::string& path, int& fd) {
    fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd >= 0 ? IO_OK : folderError(errno);
}

bool folderStillAt(int folderFd, const std::string& path) {
    struct stat opened {
    }, named{};
    // Inode numbers are unique only within one file system, so the device must match too.
    return fstat(folderFd, &opened) == 0 && opened.st_nlink > 0 &&
           stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

FileStamp fileStamp(const std::string& name) {
    struct stat st {};
    // A missing name and a link both give the empty stamp, so two such results compare equal.
    if (lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return {st.st_size, int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec, st.st_ino};
}

}  // namespace rz
