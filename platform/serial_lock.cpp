#include "platform/serial_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "platform/safe_open.h"

namespace rz {

namespace {

constexpr std::string_view DEVICE_FOLDER = "/dev/";
constexpr const char* TEMPORARY_PREFIX = "LTMP.";
// "%10d\n" with room to spare: what a lock file holds beyond that is not read.
constexpr size_t LOCK_FILE_BYTES = 32;

std::string lockFolderToUse(const std::string& lockFolder) {
    if (!lockFolder.empty()) return lockFolder;
    for (const char* folder : SYSTEM_LOCK_FOLDERS) {
        struct stat s {};
        if (stat(folder, &s) == 0 && S_ISDIR(s.st_mode) && access(folder, W_OK) == 0) return folder;
    }
    return "";
}

/// The lock folder to use, open for the calls on the names in it; -1 when there is none.
int openLockFolder(const std::string& lockFolder, std::string& path) {
    path = lockFolderToUse(lockFolder);
    return path.empty() ? -1 : open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

void closeFolder(int& folderFd) {
    if (folderFd >= 0) close(folderFd);
    folderFd = -1;
}

/// Reads the lock file name in folderFd as the serial programs write it ("%10d\n"): an I/O
/// result code (IO_LINK_REFUSED, IO_NOT_REGULAR_FILE for what is no regular file); pid is the
/// PID it names, 0 when it names none.
int readLockFile(int folderFd, const std::string& name, int& pid) {
    pid = 0;
    int fd = -1;
    if (const int result = openRegularFile(folderFd, name, O_RDONLY, 0, fd)) return result;
    char text[LOCK_FILE_BYTES + 1];
    const ssize_t length = read(fd, text, LOCK_FILE_BYTES);
    const int error = errno;
    close(fd);
    if (length < 0) return ioResultFromErrno(error);
    text[length] = '\0';
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end != text && value > 0 && value <= INT_MAX) pid = static_cast<int>(value);
    return IO_OK;
}

int lockFilePid(int folderFd, const std::string& name) {
    int pid = 0;
    return readLockFile(folderFd, name, pid) == IO_OK ? pid : 0;
}

/// Whether process pid can be shown to have the device open. The descriptors of another
/// user's process cannot be looked at: it is not shown, and the flock alone decides.
bool processHasDevice(int pid, const std::string& devicePath) {
    char resolved[PATH_MAX];
    if (pid <= 0 || realpath(devicePath.c_str(), resolved) == nullptr) return false;
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    DIR* fds = opendir(folder.c_str());
    if (fds == nullptr) return false;
    bool found = false;
    while (const dirent* entry = readdir(fds)) {
        char target[PATH_MAX];
        const std::string link = folder + "/" + entry->d_name;
        const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0) continue;
        target[n] = '\0';
        if (std::string_view(target) == resolved) {
            found = true;
            break;
        }
    }
    closedir(fds);
    return found;
}

enum class LockFileWrite { Written, Exists, Failed };

/// Writes a lock file with our PID under name in one step (a reader never sees it half
/// written), through a temporary that no name planted beforehand can stand for.
LockFileWrite writeLockFile(int folderFd, const std::string& name) {
    std::string temporary;
    int fd = -1;
    if (createTemporaryFile(folderFd, TEMPORARY_PREFIX, 0644, temporary, fd) != IO_OK)
        return LockFileWrite::Failed;
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(getpid()));
    // Every program that uses the line reads the holder's number, whatever the service's umask.
    const bool written = setPermissionsOn(fd, 0644) == IO_OK && write(fd, text, length) == length;
    close(fd);
    LockFileWrite result = LockFileWrite::Failed;
    if (written && linkat(folderFd, temporary.c_str(), folderFd, name.c_str(), 0) == 0)
        result = LockFileWrite::Written;
    else if (written && errno == EEXIST)
        result = LockFileWrite::Exists;
    unlinkat(folderFd, temporary.c_str(), 0);
    return result;
}

std::string staleLockWarning(const std::string& path, int result, int pid) {
    std::string found = "nicht lesbar";
    if (result == IO_OK) found = pid > 0 ? "Prozess " + std::to_string(pid) : "ohne Prozessnummer";
    if (result == IO_LINK_REFUSED) found = cp437("Verknüpfung");
    if (result == IO_NOT_REGULAR_FILE) found = "keine Datei";
    return "Sperrdatei " + path + " (" + found + ") ersetzt";
}

}  // namespace

std::string lockFileName(const std::string& devicePath) {
    char resolved[PATH_MAX];
    std::string device = realpath(devicePath.c_str(), resolved) != nullptr ? resolved : devicePath;
    device = device.starts_with(DEVICE_FOLDER) ? device.substr(DEVICE_FOLDER.size())
                                               : device.substr(device.rfind('/') + 1);
    for (char& c : device)
        if (c == '/') c = '_';
    return "LCK.." + device;
}

int flockHolder(int fd) {
    struct stat s {};
    if (fstat(fd, &s) != 0) return 0;
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        // "1: FLOCK  ADVISORY  WRITE 1234 00:05:321 0 EOF"; waiters read "1: -> FLOCK ...".
        std::istringstream fields(line);
        std::string number, kind, mode, access, device;
        int pid = 0;
        if (!(fields >> number >> kind >> mode >> access >> pid >> device) || kind != "FLOCK")
            continue;
        unsigned deviceMajor = 0, deviceMinor = 0;
        unsigned long inode = 0;
        if (std::sscanf(device.c_str(), "%x:%x:%lu", &deviceMajor, &deviceMinor, &inode) == 3 &&
            deviceMajor == major(s.st_dev) && deviceMinor == minor(s.st_dev) && inode == s.st_ino)
            return pid;
    }
    return 0;
}

SerialDeviceLock::~SerialDeviceLock() {
    release();
}

SerialDeviceLock::SerialDeviceLock(SerialDeviceLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      folderFd_(std::exchange(other.folderFd_, -1)),
      lockName_(std::exchange(other.lockName_, {})) {}

SerialDeviceLock& SerialDeviceLock::operator=(SerialDeviceLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        folderFd_ = std::exchange(other.folderFd_, -1);
        lockName_ = std::exchange(other.lockName_, {});
    }
    return *this;
}

bool SerialDeviceLock::take(int fd, const std::string& devicePath, const std::string& lockFolder,
                            int& holderPid, std::string& warning) {
    release();
    holderPid = 0;
    warning.clear();
    std::string folder;
    int folderFd = openLockFolder(lockFolder, folder);
    const std::string name = lockFileName(devicePath);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        holderPid = flockHolder(fd);
        if (holderPid == 0 && folderFd >= 0) holderPid = lockFilePid(folderFd, name);
        closeFolder(folderFd);
        return false;
    }
    fd_ = fd;
    folderFd_ = folderFd;
    ioctl(fd, TIOCEXCL);
    if (folderFd_ < 0) return true;
    // One retry: a stale lock file is removed and the lock taken in its place.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const LockFileWrite written = writeLockFile(folderFd_, name);
        if (written == LockFileWrite::Written) {
            lockName_ = name;
            return true;
        }
        // A lock folder we may not write: the flock suffices.
        if (written == LockFileWrite::Failed) return true;
        int pid = 0;
        const int found = readLockFile(folderFd_, name, pid);
        if (found == IO_FILE_NOT_FOUND) continue;  // removed meanwhile
        // Our own PID in it cannot be a live lock: we hold the flock, so no other open of
        // this process has the device; it is left from an earlier process of the same number.
        // Nor can a process that is not shown to have the device open: process numbers are
        // given again soon after a holder is gone, and the descriptors of another user's
        // process (a fake file naming PID 1) cannot be looked at, so the free flock decides.
        if (found == IO_OK && pid != getpid() && processHasDevice(pid, devicePath)) {
            release();
            holderPid = pid;
            return false;
        }
        // Another user's file in a sticky folder, or a folder: the flock suffices.
        if (unlinkat(folderFd_, name.c_str(), 0) != 0) return true;
        warning = staleLockWarning(folder + "/" + name, found, pid);
    }
    return true;
}

void SerialDeviceLock::release() {
    if (!lockName_.empty() && lockFilePid(folderFd_, lockName_) == getpid())
        unlinkat(folderFd_, lockName_.c_str(), 0);
    lockName_.clear();
    closeFolder(folderFd_);
    if (fd_ < 0) return;
    ioctl(fd_, TIOCNXCL);
    flock(fd_, LOCK_UN);
    fd_ = -1;
}

int lockFileHolder(const std::string& devicePath, const std::string& lockFolder) {
    std::string folder;
    int folderFd = openLockFolder(lockFolder, folder);
    if (folderFd < 0) return 0;
    const int pid = lockFilePid(folderFd, lockFileName(devicePath));
    closeFolder(folderFd);
    return pid;
}

}  // namespace rz
