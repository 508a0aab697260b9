/*
 * Forces a file's data or a folder's entries to disk and reports errno as a result code.
 */
#include "platform/disk_sync.h"

#include <unistd.h>

#include <cerrno>

#include "platform/dos_file.h"

namespace rz {

int syncFileData(int fd) {
    return fdatasync(fd) == 0 ? IO_OK : ioResultFromErrno(errno);
}

int syncFolder(int folderFd) {
    return fsync(folderFd) == 0 ? IO_OK : ioResultFromErrno(errno);
}

}  // namespace rz
