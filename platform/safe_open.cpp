#include "platform/safe_open.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_file.h"

namespace rz {
namespace {

// What a refused kind of file is reported as.
int refusalFor(mode_t mode) {
    if (S_ISDIR(mode)) return IO_ACCESS_DENIED;
    if (S_ISLNK(mode)) return IO_LINK_REFUSED;
    return IO_NOT_REGULAR_FILE;
}

// After a failed open with O_NOFOLLOW: ELOOP (or EMLINK on some systems) means a link stood
// at the name; lstat tells it apart from a loop further up the path.
int openErrorFor(int folderFd, const std::string& name, int error) {
    if (error == ELOOP || error == EMLINK) {
        struct stat st {};
        if (fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
            return IO_LINK_REFUSED;
    }
    if (error == ENXIO) return IO_NOT_REGULAR_FILE;  // a socket, or a pipe nobody reads
    return ioResultFromErrno(error);
}

int openOnce(int folderFd, const std::string& name, int flags, mode_t mode, int& fd,
             LinkRule links) {
    const bool follow = links == LinkRule::FollowedForReading && (flags & O_ACCMODE) == O_RDONLY &&
                        (flags & O_CREAT) == 0;
    const int openFlags = flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (follow ? 0 : O_NOFOLLOW);
    fd = openat(folderFd, name.c_str(), openFlags, mode);
    if (fd < 0) return openErrorFor(folderFd, name, errno);
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        const int error = errno;
        close(fd);
        fd = -1;
        return ioResultFromErrno(error);
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        fd = -1;
        return refusalFor(st.st_mode);
    }
    if ((flags & O_NONBLOCK) == 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return IO_OK;
}

}  // namespace

int openRegularFile(int folderFd, const std::string& name, int flags, mode_t mode, int& fd,
                    LinkRule links) {
    fd = -1;
    if (name.empty()) return IO_FILE_NOT_FOUND;
    // O_TRUNC would empty a planted file before its kind is known: the file is opened without
    // it and cut only once it proved to be a regular file.
    const bool truncate = (flags & O_TRUNC) != 0;
    const int result = openOnce(folderFd, name, flags & ~O_TRUNC, mode, fd, links);
    if (result != IO_OK || !truncate) return result;
    if (ftruncate(fd, 0) != 0) {
        const int error = errno;
        close(fd);
        fd = -1;
        return ioResultFromErrno(error);
    }
    return IO_OK;
}

int createTemporaryFile(int folderFd, const std::string& prefix, mode_t mode, std::string& name,
                        int& fd) {
    static constexpr char LETTERS[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr int RANDOM_LETTERS = 12;
    constexpr int ATTEMPTS = 16;
    fd = -1;
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        unsigned char random[RANDOM_LETTERS];
        if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
            return IO_ACCESS_DENIED;
        name = prefix;
        for (const unsigned char byte : random) name += LETTERS[byte % (sizeof LETTERS - 1)];
        fd = openat(folderFd, name.c_str(),
                    O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0) return IO_OK;
        if (errno != EEXIST) return ioResultFromErrno(errno);
    }
    return IO_ACCESS_DENIED;
}

int setReadOnlyOn(int fd, bool readOnly) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return ioResultFromErrno(errno);
    mode_t mode = st.st_mode & 07777;
    if (readOnly) {
        mode &= ~static_cast<mode_t>(0222);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode |= static_cast<mode_t>(0222 & ~mask) | S_IWUSR;
    }
    if (mode == (st.st_mode & 07777)) return IO_OK;
    return setPermissionsOn(fd, mode);
}

int setPermissionsOn(int fd, unsigned mode) {
    return fchmod(fd, static_cast<mode_t>(mode & 07777)) != 0 ? ioResultFromErrno(errno) : IO_OK;
}

}  // namespace rz
