#include "rirezord/spool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace rz {

namespace {

void stepDone(const Spool& spool, SpoolStep step) {
    if (spool.stepDone) spool.stepDone(step);
}

bool sameFile(int folderFd, const char* a, const char* b) {
    struct stat sa{}, sb{};
    return fstatat(folderFd, a, &sa, 0) == 0 && fstatat(folderFd, b, &sb, 0) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

/// Opens (creates) the spool file; its name is on disk before anything is written to it.
int openSpoolFile(Spool& spool) {
    spool.fd = openat(spool.folderFd, SPOOL_NAME, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (spool.fd < 0) return errno;
    struct stat s{};
    if (fstat(spool.fd, &s) != 0) return errno;
    // A record cut off by a kill was never on disk as a whole: it goes.
    spool.length = s.st_size - s.st_size % CHARGE_RECORD_SIZE;
    if (spool.length != s.st_size &&
        (ftruncate(spool.fd, spool.length) != 0 || fdatasync(spool.fd) != 0))
        return errno;
    return fsync(spool.folderFd) == 0 ? 0 : errno;
}

/// Renames without replacing; where the file system cannot, a link and an unlink do it (a
/// kill between them leaves the spool as a second name of the log, removed at the next open).
int renameNoReplace(int folderFd, const char* from, const char* to) {
    if (renameat2(folderFd, from, folderFd, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    if (linkat(folderFd, from, folderFd, to, 0) != 0) return errno;
    return unlinkat(folderFd, from, 0) == 0 ? 0 : errno;
}

}  // namespace

int openSpool(Spool& spool, const std::string& folder) {
    closeSpool(spool);
    spool.folder = folder;
    spool.folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (spool.folderFd < 0) return errno;
    if (sameFile(spool.folderFd, SPOOL_NAME, PUBLISHED_LOG_NAME) &&
        (unlinkat(spool.folderFd, SPOOL_NAME, 0) != 0 || fsync(spool.folderFd) != 0))
        return errno;
    return openSpoolFile(spool);
}

void closeSpool(Spool& spool) {
    if (spool.fd >= 0) close(spool.fd);
    if (spool.folderFd >= 0) close(spool.folderFd);
    spool.fd = spool.folderFd = -1;
    spool.length = 0;
}

int appendToSpool(Spool& spool, std::span<const ChargeEntry> records) {
    if (records.empty()) return 0;
    if (spool.fd < 0)
        if (const int error = openSpoolFile(spool); error != 0) return error;
    std::string bytes;
    bytes.reserve(records.size() * CHARGE_RECORD_SIZE);
    for (const ChargeEntry& entry : records) {
        const ChargeRecordBytes record = encodeChargeEntry(entry);
        bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
    }
    int error = 0;
    for (size_t done = 0; done < bytes.size() && error == 0;) {
        const ssize_t n = write(spool.fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR)
            error = errno;
    }
    if (error == 0) {
        stepDone(spool, SpoolStep::Written);
        if (fdatasync(spool.fd) != 0) error = errno;
    }
    if (error != 0) {
        // No part of the batch stays: it is kept in memory and written again.
        [[maybe_unused]] const int cut = ftruncate(spool.fd, spool.length);
        return error;
    }
    spool.length += static_cast<int64_t>(bytes.size());
    stepDone(spool, SpoolStep::Flushed);
    return 0;
}

Publication publishSpool(Spool& spool, int& error) {
    error = 0;
    if (spool.length == 0) return Publication::Nothing;
    error = renameNoReplace(spool.folderFd, SPOOL_NAME, PUBLISHED_LOG_NAME);
    if (error == EEXIST) {
        error = 0;
        return Publication::Waiting;
    }
    if (error != 0) return Publication::Failed;
    close(spool.fd);
    spool.fd = -1;
    spool.length = 0;
    // The new name on disk; the next spool is created with the next record.
    if (fsync(spool.folderFd) != 0) error = errno;
    stepDone(spool, SpoolStep::Published);
    return Publication::Published;
}

}  // namespace rz
