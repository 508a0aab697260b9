#pragma once
// The printer ports. LPT1 and LPT2 are the targets named by RIREZOR_LPT1 and RIREZOR_LPT2
// (default /dev/lp0 and /dev/lp1): a device path, or "|command" to hand each job to
// /bin/sh -c command on its standard input (for example "|lp -d office"). Printer port 3 is a
// file, "RIREZOR.PRN" in the current folder. A job opens the port, writes bytes and closes it;
// the codes are the I/O result codes of the file layer and the printer codes below. The bytes
// are code page 437; an LPT target gets them in its character set (platform/print_charset.h),
// the file always as they are.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_file.h"

namespace rz {

// Printer codes, as the PC printer BIOS status gives them.
constexpr int PRINTER_SWITCHED_OFF = 501;
constexpr int PRINTER_OUT_OF_PAPER = 502;
constexpr int PRINTER_OFF_LINE = 503;
constexpr int PRINTER_NOT_CONNECTED = 504;  // also: the device or the print command is missing
constexpr int PRINTER_NO_PORT = 505;        // no printer port at that address
constexpr int PRINTER_UNKNOWN_STATUS = 549;
constexpr int PRINTER_BAD_PORT = 550;  // printer number above 2
// The print command ended with a failure or stopped reading the job (the system's "write
// fault").
constexpr int PRINTER_WRITE_FAULT = 29;

/// The printer code of a BIOS status byte (bit 7 not busy, 6 acknowledge, 5 out of paper,
/// 4 selected, 3 I/O error, 0 time-out): 0 when the printer is ready.
int printerCodeOfStatus(uint8_t status);

/// The BIOS status byte for the status register that the Linux lp driver reports, which has
/// the acknowledge and error lines the other way round.
uint8_t biosStatusOfLpStatus(int lpStatus);

struct PrinterTargets {
    std::string lpt1 = "/dev/lp0";
    std::string lpt2 = "/dev/lp1";
    // The character set settings of the two targets as charsetSetting reads them: CP437,
    // UTF-8, or empty for the target's default.
    std::string lpt1Charset;
    std::string lpt2Charset;
    std::string localeCodeset = "UTF-8";  // the locale's character set, a command's default
};

/// The targets named by RIREZOR_LPT1 and RIREZOR_LPT2 (an unset or empty variable keeps the
/// default), their character sets from RIREZOR_LPT1_CHARSET and RIREZOR_LPT2_CHARSET (a value
/// other than CP437 or UTF-8 keeps the target's default) and the environment's locale.
PrinterTargets printerTargetsFromEnvironment();

/// One print job on a printer port: a device, a print command or a file.
class PrinterPort {
  public:
    PrinterPort() = default;
    PrinterPort(const PrinterPort&) = delete;
    PrinterPort& operator=(const PrinterPort&) = delete;
    ~PrinterPort();  // an open job is closed

    /// Opens an LPT target whose job is written in charset (printCharset of
    /// platform/print_charset.h). "|command" starts the command with the job as its standard
    /// input (its output is discarded, so it cannot disturb the screen). A device path must exist
    /// (504 otherwise; 505 when the device has no port behind it); it is opened for writing and
    /// a regular file there is truncated. With testReady a device that reports a printer status
    /// must be ready, else its printer code is the result and nothing stays open; a device
    /// without status (a file, /dev/null, a USB printer without lp status) counts as ready.
    int openTarget(const std::string& target, bool testReady, const std::string& charset);
    /// Starts a job into a file: it is written as a temporary file that replaces the file of
    /// that name when the job closes without failure, so that a failed job keeps the last one.
    int openFile(const std::string& name);
    /// Starts a job that adds to the end of a file (created when missing), as a paper printer
    /// keeps what it printed before.
    int appendToFile(const std::string& name);
    bool isOpen() const { return fd_ >= 0 || file_.has_value() || appended_.isOpen(); }

    /// Writes bytes (code page 437; to an LPT target in its character set) unless an earlier
    /// write of the job failed; the first failure stays.
    int write(std::string_view bytes);
    /// The first failure of the job's writes, 0 while all went well.
    int ioResult() const { return ioResult_; }

    /// Ends the job: closes the device, puts the file in place (or drops it after a failure),
    /// or ends the command's input and waits for it. Result: the first failure of the job, else
    /// that of the closing; a command that exits with 126 or 127 (not found) gives 504, any other
    /// failure PRINTER_WRITE_FAULT. The port is closed afterwards in any case.
    int close();

  private:
    int writeToDescriptor(std::string_view bytes);

    int fd_ = -1;                          // device or the pipe to the command
    pid_t child_ = -1;                     // the command, when fd_ is its pipe
    std::string charset_;                  // of the job on fd_
    std::optional<FileReplacement> file_;  // the job of a file, from a successful begin
    DosFile appended_;                     // the job that adds to a file
    int ioResult_ = IO_OK;
};

/// What a job on a file printer does with the file's last content.
enum class FileJob {
    Replace,  // the file holds this job alone
    Append,   // the job goes to the end of the file
};

/// Opens the printer output for a job on printer number n (0-based; callers pass printerPort -
/// 1). printerDevice is "LPT" until a printer was found ready, then "LPT1" or "LPT2"; any other
/// name is a file. With "LPT" and n 0 or 1 the target's printer status decides; when it is
/// ready and opened, the digit is appended to printerDevice. "LPT" with n 2 has no port (505),
/// with any other n 550. Otherwise printerDevice is opened without a test, a file as fileJob
/// says. An LPT target's jobs are in the character set that printCharset gives for it and its
/// setting in targets. 0 means the port is open for the job.
int printerStatus(PrinterPort& port, std::string& printerDevice, const PrinterTargets& targets,
                  int n, FileJob fileJob = FileJob::Replace);

}  // namespace rz
