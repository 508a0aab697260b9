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
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

namespace rz {

namespace {

constexpr std::string_view DEVICE_FOLDER = "/dev/";

std::string lockFolderToUse(const std::string& lockFolder) {
    if (!lockFolder.empty()) return lockFolder;
    for (const char* folder : SYSTEM_LOCK_FOLDERS) {
        struct stat s{};
        if (stat(folder, &s) == 0 && S_ISDIR(s.st_mode) && access(folder, W_OK) == 0)
            return folder;
    }
    return "";
}

/// The PID of a lock file as the serial programs write it ("%10d\n"); 0 when it has none.
int lockFilePid(const std::string& path) {
    std::ifstream file(path);
    long pid = 0;
    if (!(file >> pid) || pid <= 0 || pid > INT_MAX) return 0;
    return static_cast<int>(pid);
}

bool processRuns(int pid) {
    return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM);
}

/// Whether the running process pid has the device open. Where its descriptors cannot be looked
/// at (another user's process), it is taken to have it.
bool processHasDevice(int pid, const std::string& devicePath) {
    char resolved[PATH_MAX];
    if (realpath(devicePath.c_str(), resolved) == nullptr) return true;
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    DIR* fds = opendir(folder.c_str());
    if (fds == nullptr) return true;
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

/// Writes a lock file with our PID at path in one step (a reader never sees it half written).
/// Returns 0 when written, EEXIST when a lock file is there, another errno on failure.
int createLockFile(const std::string& path) {
    const std::string folder = path.substr(0, path.rfind('/'));
    const std::string temporary = folder + "/LTMP." + std::to_string(getpid());
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(getpid()));
    const bool written = write(fd, text, length) == length;
    close(fd);
    int result = 0;
    if (!written)
        result = EIO;
    else if (link(temporary.c_str(), path.c_str()) != 0)
        result = errno;
    unlink(temporary.c_str());
    return result;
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
    struct stat s{};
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
    : fd_(std::exchange(other.fd_, -1)), lockFile_(std::move(other.lockFile_)) {
    other.lockFile_.clear();
}

SerialDeviceLock& SerialDeviceLock::operator=(SerialDeviceLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        lockFile_ = std::move(other.lockFile_);
        other.lockFile_.clear();
    }
    return *this;
}

bool SerialDeviceLock::take(int fd, const std::string& devicePath, const std::string& lockFolder,
                            int& holderPid) {
    release();
    holderPid = 0;
    const std::string folder = lockFolderToUse(lockFolder);
    const std::string lockFile = folder.empty() ? "" : folder + "/" + lockFileName(devicePath);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        holderPid = flockHolder(fd);
        if (holderPid == 0 && !lockFile.empty()) holderPid = lockFilePid(lockFile);
        return false;
    }
    fd_ = fd;
    ioctl(fd, TIOCEXCL);
    if (lockFile.empty()) return true;
    // One retry: a stale lock file is removed and the lock taken in its place.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int result = createLockFile(lockFile);
        if (result == 0) {
            lockFile_ = lockFile;
            return true;
        }
        if (result != EEXIST) return true;  // a lock folder we may not write: flock suffices
        const int pid = lockFilePid(lockFile);
        // Our own PID in it cannot be a live lock: we hold the flock, so no other open of
        // this process has the device; it is left from an earlier process of the same number.
        // Nor can a running process that does not have the device open: process numbers are
        // given again soon after a holder is gone.
        if (pid != getpid() && processRuns(pid) && processHasDevice(pid, devicePath)) {
            release();
            holderPid = pid;
            return false;
        }
        unlink(lockFile.c_str());
    }
    return true;
}

void SerialDeviceLock::release() {
    if (!lockFile_.empty() && lockFilePid(lockFile_) == getpid()) unlink(lockFile_.c_str());
    lockFile_.clear();
    if (fd_ < 0) return;
    ioctl(fd_, TIOCNXCL);
    flock(fd_, LOCK_UN);
    fd_ = -1;
}

int lockFileHolder(const std::string& devicePath, const std::string& lockFolder) {
    const std::string folder = lockFolderToUse(lockFolder);
    return folder.empty() ? 0 : lockFilePid(folder + "/" + lockFileName(devicePath));
}

}  // namespace rz
