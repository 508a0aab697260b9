#pragma once
// One program at a time on a serial device. Three locks together, because each binds only
// some programs: an advisory flock on the device (binds every program that asks, root too),
// TIOCEXCL (refuses further opens by programs without that habit, but not root's), and the
// lock file of Linux serial programs, "LCK..<device name>" with the holder's PID in the
// system's lock folder (what terminal and modem programs look at). Whoever may write the lock
// folder may plant names there: the lock file is written through a temporary created
// exclusively under an unguessable name, and one found is read without following a link or
// waiting on a pipe. A lock file whose process cannot be shown to have the device open is
// stale once the flock is ours, and taken over with a warning: a process of another user,
// whose descriptors cannot be looked at, holds the device only through the flock.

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
    /// (0 when the system does not tell). Nothing is held after a false result. warning tells
    /// of a stale lock file that was removed, else is empty: "Sperrdatei <path> (<found>)
    /// ersetzt" in code page 437, <found> being "Prozess <pid>", "ohne Prozessnummer",
    /// "Verknüpfung", "keine Datei" (a pipe, device or socket) or "nicht lesbar".
    bool take(int fd, const std::string& devicePath, const std::string& lockFolder, int& holderPid,
              std::string& warning);
    /// Gives the locks up before fd is closed.
    void release();

  private:
    int fd_ = -1;
    int folderFd_ = -1;     // the lock folder of lockName_
    std::string lockName_;  // the lock file written, empty when none
};

/// The process that holds an flock on the file open as fd, from /proc/locks; 0 when none.
int flockHolder(int fd);

/// The PID in the lock file of devicePath (lockFolder empty: the system's); 0 when none, also
/// when a link or anything but a regular file has its name.
int lockFileHolder(const std::string& devicePath, const std::string& lockFolder);

}  // namespace rz
