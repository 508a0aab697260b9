#pragma once
// One program at a time on a serial device. Three locks together, because each binds only
// some programs: an advisory flock on the device (binds every program that asks, root too),
// TIOCEXCL (refuses further opens by programs without that habit, but not root's), and the
// lock file of Linux serial programs, "LCK..<device name>" with the holder's PID in the
// system's lock folder (what terminal and modem programs look at). A lock file whose process
// no longer runs, or runs without the device open, is stale and taken over.

#include <string>

namespace rz {

/// The system's lock folders, in the order they are tried: the first that exists and may be
/// written is used; without one there is no lock file.
inline constexpr const char* SYSTEM_LOCK_FOLDERS[] = {"/var/lock", "/run/lock"};

/// "LCK.." and the device's path below /dev, '/' written as '_' ("LCK..ttyUSB0",
/// "LCK..pts_3"); links are followed first, so that every name of a device gives one lock.
std::string lockFileName(const std::string& devicePath);

/// The locks held on one opened device; released (lock file removed, TIOCEXCL cleared, flock
/// dropped with the descriptor) when it goes.
class SerialDeviceLock {
  public:
    SerialDeviceLock() = default;
    ~SerialDeviceLock();
    SerialDeviceLock(const SerialDeviceLock&) = delete;
    SerialDeviceLock& operator=(const SerialDeviceLock&) = delete;
    SerialDeviceLock(SerialDeviceLock&& other) noexcept;
    SerialDeviceLock& operator=(SerialDeviceLock&& other) noexcept;

    /// Takes the three locks for fd, opened from devicePath; lockFolder empty means the
    /// system's. False when another program holds the device: holderPid is then its process
    /// (0 when the system does not tell). Nothing is held after a false result.
    bool take(int fd, const std::string& devicePath, const std::string& lockFolder,
              int& holderPid);
    /// Gives the locks up before fd is closed.
    void release();

  private:
    int fd_ = -1;
    std::string lockFile_;  // the lock file written, empty when none
};

/// The process that holds an flock on the file open as fd, from /proc/locks; 0 when none.
int flockHolder(int fd);

/// The PID in the lock file of devicePath (lockFolder empty: the system's); 0 when none.
int lockFileHolder(const std::string& devicePath, const std::string& lockFolder);

}  // namespace rz
