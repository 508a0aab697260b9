/*
 * Runs one print job at a time through a PrinterPort: printerStatus picks and opens the
 * destination, write sends the bytes and close finishes the job. The destination is a descriptor
 * (a device or the pipe to a shell command), a replacement file or an appended file, and opening
 * one first closes the job before it. The first failed write stays in ioResult_, blocks further
 * writes and keeps close from committing a replacement file.
 */
#include "platform/printer_port.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/locale_charset.h"
#include "platform/print_charset.h"

extern char** environ;

namespace rz {
namespace {

constexpr uint8_t LP_INVERTED_LINES = 0x48;  // acknowledge and error

// Serves both open, which sets errno, and posix_spawn, which returns its error number.
int openErrorCode(int error) {
    switch (error) {
        case ENOENT:
            return PRINTER_NOT_CONNECTED;
        case ENXIO:
        case ENODEV:
            return PRINTER_NO_PORT;
        default:
            return ioResultFromErrno(error);
    }
}

int commandExitCode(int status) {
    if (WIFEXITED(status)) {
        const int code = WEXITSTATUS(status);
        if (code == 0) return IO_OK;
        // The shell exits with 127 for a command it cannot find and 126 for one it cannot execute.
        // A command ended by a signal falls through to the write fault.
        if (code == 126 || code == 127) return PRINTER_NOT_CONNECTED;
    }
    return PRINTER_WRITE_FAULT;
}

// Writing to a command that has stopped reading must not end the program with SIGPIPE: the
// signal is blocked for this thread during the write and a SIGPIPE raised by it is taken back.
class SigpipeGuard {
  public:
    SigpipeGuard() {
        sigemptyset(&pipeSet_);
        sigaddset(&pipeSet_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        // A SIGPIPE already pending was not raised by this write, so the destructor must leave it
        // pending.
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipeSet_, &previous_);
    }
    ~SigpipeGuard() {
        if (raised_ && !wasPending_) {
            // The signal has to be taken while it is still blocked; restoring the mask first would
            // deliver it. The zero timeout makes this a poll that cannot hang.
            const timespec none{0, 0};
            while (sigtimedwait(&pipeSet_, nullptr, &none) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    void noteBrokenPipe() { raised_ = true; }

  private:
    sigset_t pipeSet_;
    sigset_t previous_;
    bool wasPending_ = false;
    bool raised_ = false;
};

}  // namespace

int printerCodeOfStatus(uint8_t status) {
    // The low three bits are ignored except in the 00h case, so 90h to 97h all mean ready. B0h is
    // the ready value 90h plus the out-of-paper bit 20h.
    switch (status & 0xF8) {
        case 0x90:
            return IO_OK;
        case 0xC8:
        case 0xC0:
            return PRINTER_SWITCHED_OFF;
        case 0xB0:
            return PRINTER_OUT_OF_PAPER;
        case 0x00:
            return status == 0x02 ? PRINTER_NO_PORT : PRINTER_OFF_LINE;
        case 0x80:
            return PRINTER_OFF_LINE;
        case 0x30:
            return PRINTER_NOT_CONNECTED;
        default:
            return PRINTER_UNKNOWN_STATUS;
    }
}

uint8_t biosStatusOfLpStatus(int lpStatus) {
    // A ready printer that the driver reports as D8h becomes 90h, the ready case of
    // printerCodeOfStatus.
    return static_cast<uint8_t>((lpStatus ^ LP_INVERTED_LINES) & 0xFF);
}

PrinterTargets printerTargetsFromEnvironment() {
    PrinterTargets targets;
    if (const char* value = std::getenv("RIREZOR_LPT1"); value && *value) targets.lpt1 = value;
    if (const char* value = std::getenv("RIREZOR_LPT2"); value && *value) targets.lpt2 = value;
    const auto charset = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? charsetSetting(value) : std::string();
    };
    targets.lpt1Charset = charset("RIREZOR_LPT1_CHARSET");
    targets.lpt2Charset = charset("RIREZOR_LPT2_CHARSET");
    targets.localeCodeset = environmentCodeset();
    return targets;
}

// The result of this close is lost; a caller that needs the job's outcome must call close itself.
PrinterPort::~PrinterPort() {
    close();
}

int PrinterPort::openTarget(const std::string& target, bool testReady, const std::string& charset) {
    close();
    ioResult_ = IO_OK;
    charset_ = charset;
    if (!target.empty() && target[0] == '|') {
        int ends[2];
        // Close-on-exec keeps the write end out of the command, which would otherwise hold its own
        // input open and never see its end. The copy that dup2 puts on standard input stays open.
        // The parent drops its read end after the spawn, so that a command that stops reading
        // shows up as EPIPE.
        if (pipe2(ends, O_CLOEXEC) != 0) return ioResultFromErrno(errno);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const std::string command = target.substr(1);
        char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                        const_cast<char*>(command.c_str()), nullptr};
        pid_t pid = -1;
        // Success means only that /bin/sh started. A missing print command shows at close, through
        // the shell's exit code.
        const int error = posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[0]);
        if (error != 0) {
            ::close(ends[1]);
            return openErrorCode(error);
        }
        fd_ = ends[1];
        child_ = pid;
        return IO_OK;
    }

    // Non-blocking only for the open itself, which must not wait for a busy printer.
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return openErrorCode(errno);
    struct stat st {};
    // Only a regular file is cut to length 0; devices are left alone, since ftruncate would fail
    // on them.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        return ioResultFromErrno(error);
    }
    int lpStatus = 0;
    // A failing ioctl means the target has no lp status, and the test is skipped.
    if (testReady && ioctl(fd, LPGETSTATUS, &lpStatus) == 0) {
        if (const int code = printerCodeOfStatus(biosStatusOfLpStatus(lpStatus))) {
            ::close(fd);
            return code;
        }
    }
    // From here on writes wait for a slow printer instead of failing with EAGAIN.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    return IO_OK;
}

int PrinterPort::openFile(const std::string& name) {
    close();
    ioResult_ = IO_OK;
    file_.emplace(name);
    const int result = file_->begin();
    // Without the reset isOpen would report a job that never began.
    if (result != IO_OK) file_.reset();
    return result;
}

int PrinterPort::appendToFile(const std::string& name) {
    close();
    ioResult_ = IO_OK;
    int result = appended_.open(name, OpenMode::Append);
    // Create is tried only when the file is missing, so any other open failure leaves an existing
    // file untouched.
    if (result == IO_FILE_NOT_FOUND) result = appended_.open(name, OpenMode::Create);
    return result;
}

int PrinterPort::writeToDescriptor(std::string_view bytes) {
    SigpipeGuard guard;
    size_t done = 0;
    while (done < bytes.size()) {
        // The system may accept only part of the bytes; done marks where the next round continues.
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EPIPE) {
                // Must come before the return, because the guard's destructor then takes back the
                // SIGPIPE that came with EPIPE.
                guard.noteBrokenPipe();
                return PRINTER_WRITE_FAULT;
            }
            return ioResultFromErrno(errno);
        }
        if (n == 0) return IO_WRITE_FAULT;
        done += static_cast<size_t>(n);
    }
    return IO_OK;
}

int PrinterPort::write(std::string_view bytes) {
    if (ioResult_ != IO_OK) return ioResult_;
    // The error is also stored, so it stays until the next open or close.
    if (!isOpen()) return ioResult_ = IO_FILE_NOT_OPEN;
    if (fd_ >= 0)
        ioResult_ = writeToDescriptor(printJobText(bytes, charset_));
    else
        ioResult_ = (file_ ? file_->file() : appended_).write(bytes.data(), bytes.size());
    return ioResult_;
}

int PrinterPort::close() {
    int result = ioResult_;
    if (file_) {
        if (result == IO_OK) result = file_->commit();
        file_.reset();  // removes the temporary file of a failed job
    }
    if (appended_.isOpen()) {
        const int closed = appended_.close();
        if (result == IO_OK) result = closed;
    }
    // The pipe must be closed before the wait below: a command that reads to the end of its input
    // would otherwise never exit, and waitpid would block forever.
    if (fd_ >= 0) {
        if (::close(fd_) != 0 && result == IO_OK) result = ioResultFromErrno(errno);
        fd_ = -1;
    }
    if (child_ > 0) {
        int status = 0;
        pid_t waited;
        while ((waited = waitpid(child_, &status, 0)) < 0 && errno == EINTR) {
        }
        child_ = -1;
        const int exitCode = waited < 0 ? PRINTER_WRITE_FAULT : commandExitCode(status);
        // The exit code explains a broken pipe better than the write fault does: a command not
        // found gives 504 even if a write had already failed with 29. If the command stopped
        // reading but exits with 0, the 29 stays. Other earlier errors are kept.
        if (result == IO_OK || result == PRINTER_WRITE_FAULT) result = exitCode ? exitCode : result;
    }
    // Cleared so that closing again, as the destructor and each open do, returns IO_OK.
    ioResult_ = IO_OK;
    return result;
}

int printerStatus(PrinterPort& port, std::string& printerDevice, const PrinterTargets& targets,
                  int n, FileJob fileJob) {
    const auto open = [&](const std::string& target, const std::string& setting, bool testReady) {
        return port.openTarget(target, testReady,
                               printCharset(target, setting, targets.localeCodeset));
    };
    if (n < 0 || n > 2 || printerDevice != "LPT") {
        // "LPT" gets here only with n outside 0 to 2. For the other names n plays no part.
        if (printerDevice == "LPT") return PRINTER_BAD_PORT;
        if (printerDevice == "LPT1") return open(targets.lpt1, targets.lpt1Charset, false);
        if (printerDevice == "LPT2") return open(targets.lpt2, targets.lpt2Charset, false);
        if (fileJob == FileJob::Append) return port.appendToFile(printerDevice);
        return port.openFile(printerDevice);
    }
    if (n == 2) return PRINTER_NO_PORT;  // there is no third port
    const int result = n == 0 ? open(targets.lpt1, targets.lpt1Charset, true)
                              : open(targets.lpt2, targets.lpt2Charset, true);
    // With n 0, "LPT" becomes "LPT1", and later jobs skip the status test. After a failure the
    // name stays "LPT", so the next job tests again.
    if (result == IO_OK) printerDevice += static_cast<char>('1' + n);
    return result;
}

}  // namespace rz
