#include "rirezord/spool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/disk_sync.h"
#include "platform/dos_file.h"
#include "platform/folder_watch.h"
#include "platform/rename_if_free.h"

namespace rz {

namespace {

void stepDone(const Spool& spool, SpoolStep step) {
    if (spool.stepDone) spool.stepDone(step);
}

int lastError() {
    return ioResultFromErrno(errno);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

/// Whether the names a and b of the folder are one file (neither a link).
bool sameFileAt(int folderFd, const char* a, const char* b) {
    struct stat sa {
    }, sb{};
    return fstatat(folderFd, a, &sa, AT_SYMLINK_NOFOLLOW) == 0 &&
           fstatat(folderFd, b, &sb, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(sa, sb);
}

void closeFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

void closeFiles(Spool& spool) {
    closeFd(spool.fd);
    closeFd(spool.folderFd);
    spool.length = 0;
}

/// Why the open file s is not to be the spool: one of another user, or one that has a second
/// name elsewhere, would let whoever planted it have the service change a file it never made.
int refusalOf(const struct stat& s) {
    if (s.st_uid != geteuid()) return IO_FOREIGN_OWNER;
    return s.st_nlink == 1 ? IO_OK : IO_LINK_REFUSED;
}

/// Carried records whose spool of origin is the one just opened (its folder was put back)
/// are in it already.
void dropCarriedIfHere(Spool& spool, const struct stat& opened) {
    struct stat from {};
    if (spool.carriedFromFd < 0 || fstat(spool.carriedFromFd, &from) != 0 ||
        !sameFile(from, opened))
        return;
    spool.carried.clear();
    closeFd(spool.carriedFromFd);
}

/// Opens (creates) the spool file; its name is on disk before anything is written to it. Its
/// rights come from the umask: the office users' rirezor must be able to read the published log.
int openSpoolFile(Spool& spool) {
    int fd = -1;
    if (const int opened =
            openRegularFile(spool.folderFd, SPOOL_NAME, O_RDWR | O_CREAT | O_APPEND, 0666, fd);
        opened != IO_OK)
        return opened;
    struct stat s {};
    if (const int refusal = fstat(fd, &s) != 0 ? lastError() : refusalOf(s); refusal != IO_OK) {
        close(fd);
        return refusal;
    }
    spool.fd = fd;
    dropCarriedIfHere(spool, s);
    // A record cut off by a kill was never on disk as a whole: it goes.
    spool.length = s.st_size - s.st_size % CHARGE_RECORD_SIZE;
    if (spool.length != s.st_size) {
        if (ftruncate(spool.fd, spool.length) != 0) return lastError();
        if (const int synced = syncFileData(spool.fd); synced != IO_OK) return synced;
    }
    return syncFolder(spool.folderFd);
}

int writeAll(int fd, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR)
            return lastError();
    }
    return IO_OK;
}

/// The spool the carried records came from, once they are on disk in the new one: emptied, so
/// that a service started in the folder it is in now does not hand them over a second time.
void emptyCarriedFrom(Spool& spool) {
    spool.carried.clear();
    if (spool.carriedFromFd < 0) return;
    if (ftruncate(spool.carriedFromFd, 0) == 0) syncFileData(spool.carriedFromFd);
    closeFd(spool.carriedFromFd);
}

}  // namespace

int openSpool(Spool& spool, const std::string& folder) {
    closeFiles(spool);
    spool.folder = folder;
    if (const int opened = openFolder(folder, spool.folderFd); opened != IO_OK) return opened;
    if (sameFileAt(spool.folderFd, SPOOL_NAME, PUBLISHED_LOG_NAME)) {
        if (unlinkat(spool.folderFd, SPOOL_NAME, 0) != 0) return lastError();
        if (const int synced = syncFolder(spool.folderFd); synced != IO_OK) return synced;
    }
    return openSpoolFile(spool);
}

int readySpool(Spool& spool) {
    return spool.fd >= 0 ? IO_OK : openSpoolFile(spool);
}

void closeSpool(Spool& spool) {
    closeFiles(spool);
    spool.carried.clear();
    closeFd(spool.carriedFromFd);
}

int appendToSpool(Spool& spool, std::span<const ChargeEntry> records) {
    if (records.empty() && spool.carried.empty()) return IO_OK;
    if (spool.fd < 0)
        if (const int error = openSpoolFile(spool); error != IO_OK) return error;
    // Opening the spool may have found the carried records in it.
    if (records.empty() && spool.carried.empty()) return IO_OK;
    std::string bytes = spool.carried;
    bytes.reserve(bytes.size() + records.size() * CHARGE_RECORD_SIZE);
    for (const ChargeEntry& entry : records) {
        const ChargeRecordBytes record = encodeChargeEntry(entry);
        bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
    }
    int error = writeAll(spool.fd, bytes);
    if (error == IO_OK) {
        stepDone(spool, SpoolStep::Written);
        error = syncFileData(spool.fd);
    }
    if (error != IO_OK) {
        // No part of the batch stays: it is kept in memory and written again.
        [[maybe_unused]] const int cut = ftruncate(spool.fd, spool.length);
        return error;
    }
    spool.length += static_cast<int64_t>(bytes.size());
    emptyCarriedFrom(spool);
    stepDone(spool, SpoolStep::Flushed);
    return IO_OK;
}

int leaveSpoolFolder(Spool& spool) {
    // While records are carried, none of this service went into the spool (they go first): what
    // it holds was left by another, and stays with its folder.
    const bool ours = spool.fd >= 0 && spool.carried.empty();
    std::string records(static_cast<size_t>(ours ? spool.length : 0), '\0');
    size_t done = 0;
    while (done < records.size()) {
        const ssize_t n =
            pread(spool.fd, records.data() + done, records.size() - done, static_cast<off_t>(done));
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    const int result = done == records.size() ? IO_OK : IO_DISK_READ_ERROR;
    if (result == IO_OK && !records.empty()) {
        spool.carried = std::move(records);
        std::swap(spool.carriedFromFd, spool.fd);
    }
    closeFiles(spool);
    return result;
}

Publication publishSpool(Spool& spool, int& error) {
    error = IO_OK;
    if (spool.length == 0) return Publication::Nothing;
    // Where the file system cannot rename without replacing, a kill may leave the spool as a
    // second name of the log: the next open removes it.
    bool nameTaken = false;
    if (const int renamed = renameIfFree(spool.folderFd, SPOOL_NAME, PUBLISHED_LOG_NAME, nameTaken);
        renamed != IO_OK) {
        if (nameTaken) return Publication::Waiting;
        error = renamed;
        return Publication::Failed;
    }
    closeFd(spool.fd);
    spool.length = 0;
    // The new name on disk; the next spool is created with the next record.
    error = syncFolder(spool.folderFd);
    stepDone(spool, SpoolStep::Published);
    return Publication::Published;
}

}  // namespace rz
