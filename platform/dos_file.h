#pragma once
// Files with the I/O result codes of the DOS world, so that every caller can hand the code of
// an operation to showDosError. Fixed names are created exactly as written; an existing file is
// found case-insensitively (the DOS file system ignores case), also by pattern ("*.GEB").

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/safe_open.h"

namespace rz {

// I/O result codes.
constexpr int IO_OK = 0;
constexpr int IO_FILE_NOT_FOUND = 2;
constexpr int IO_PATH_NOT_FOUND = 3;
constexpr int IO_TOO_MANY_FILES = 4;
constexpr int IO_ACCESS_DENIED = 5;
constexpr int IO_INVALID_HANDLE = 6;
constexpr int IO_INVALID_ACCESS = 12;
constexpr int IO_INVALID_DRIVE = 15;
constexpr int IO_NO_MORE_FILES = 18;
constexpr int IO_DISK_READ_ERROR = 100;
constexpr int IO_DISK_WRITE_ERROR = 101;  // also: disk full
constexpr int IO_FILE_NOT_ASSIGNED = 102;
constexpr int IO_FILE_NOT_OPEN = 103;
constexpr int IO_NOT_OPEN_FOR_INPUT = 104;
constexpr int IO_NOT_OPEN_FOR_OUTPUT = 105;
constexpr int IO_WRITE_PROTECTED = 150;
constexpr int IO_DRIVE_NOT_READY = 152;
constexpr int IO_SEEK_ERROR = 156;
constexpr int IO_WRITE_FAULT = 160;
constexpr int IO_READ_FAULT = 161;
constexpr int IO_HARDWARE_FAILURE = 162;

/// The I/O result code for an errno value.
int ioResultFromErrno(int error);

enum class OpenMode {
    Read,       // existing file, read only
    ReadWrite,  // existing file, read and write from the start
    Create,     // create or truncate, read and write
    Append,     // existing file, writes go to its end
};

class FileReplacement;

/// A file handle. Writes are buffered when setBuffered(true) was called; the buffer goes out on
/// flush, seek, read, truncate and close, whose results then carry any write error.
class DosFile {
  public:
    DosFile() = default;
    DosFile(const DosFile&) = delete;
    DosFile& operator=(const DosFile&) = delete;
    DosFile(DosFile&& other) noexcept;
    DosFile& operator=(DosFile&& other) noexcept;
    ~DosFile();

    /// Opens name (found case-insensitively when it exists; created exactly as written). Only
    /// a regular file is opened (platform/safe_open.h): a link only for reading a path the user
    /// typed, when links says so.
    int open(const std::string& name, OpenMode mode, LinkRule links = LinkRule::Refused);
    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

    /// Reads up to size bytes; count is what arrived (less at the end of the file).
    int read(void* data, size_t size, size_t& count);
    /// Writes all bytes or reports the error (101 when the disk is full).
    int write(const void* data, size_t size);
    int write(const std::string& text) { return write(text.data(), text.size()); }
    int seek(int64_t position);
    int size(int64_t& bytes);
    int truncate(int64_t length);
    /// Writes the buffer and asks the system to put the file on disk.
    int flush();
    int close();
    void setBuffered(bool on);
    /// Changes the permission bits of the open file (never of a name).
    int setPermissions(unsigned mode);
    /// Sets or clears the read-only attribute of the open file.
    int setReadOnly(bool readOnly);

  private:
    friend class FileReplacement;
    void attach(int fd, std::string path, OpenMode mode);
    int flushBuffer();

    int fd_ = -1;
    std::string path_;
    bool buffered_ = false;
    std::vector<char> buffer_;
    // A file opened for reading only is read ahead in blocks: the readers take it record by
    // record, and one system call per record made loading a full store slow.
    bool readAhead_ = false;
    std::vector<char> readBuffer_;
    size_t readPosition_ = 0;
};

struct FoundFile {
    std::string name;  // as stored on disk
    int64_t size = 0;
    std::time_t modified = 0;
    bool readOnly = false;
    int refusal = IO_OK;  // why it cannot be used: IO_LINK_REFUSED, IO_NOT_REGULAR_FILE
};

/// What a search lists: regular files only, or also the links, pipes and devices that match,
/// for a caller that names what it refuses.
enum class FoundKinds {
    RegularOnly,
    AlsoRefused,
};

/// The existing file whose name matches name case-insensitively (same folder), else name itself.
std::string resolveFileName(const std::string& name);

/// Files in the folder of pattern matching its last component ('*' and '?', case-insensitive),
/// sorted by name. folderError is IO_PATH_NOT_FOUND when the folder does not exist. A link is
/// never followed: it is listed (with its refusal) only with FoundKinds::AlsoRefused.
std::vector<FoundFile> findFiles(const std::string& pattern, int* folderError = nullptr,
                                 FoundKinds kinds = FoundKinds::RegularOnly);

/// True when name (a path whose last part is the file) can be created as it stands. A name with
/// a wildcard ("*", "?") would match other files in every later search, and a control character
/// makes a name nobody can type again: both are refused.
bool isCreatableFileName(std::string_view name);

/// True when anything stands at name (a link is not followed).
bool fileExists(const std::string& name);
int eraseFile(const std::string& name);
int renameFile(const std::string& from, const std::string& to);
/// The read-only attribute (no write permission bits) of a regular file; a link or another kind
/// of file gives its refusal code (platform/safe_open.h).
int getReadOnly(const std::string& name, bool& readOnly);
/// Opens the regular file name (never through a link) and changes the attribute on it.
int setReadOnly(const std::string& name, bool readOnly);
/// Free bytes on the file system of the folder.
int64_t freeDiskSpace(const std::string& folder);

/// Whether a read-only target may be replaced (the file then stays read-only): for the files
/// the program itself keeps read-only between runs.
enum class ReadOnlyTarget {
    Refused,
    ReplacedAndKept,
};

/// Replaces a whole file safely: the content goes to a temporary file in the same folder that is
/// flushed to disk and renamed over the target. On any error the target is unchanged and the
/// temporary file is removed. The temporary file is created exclusively as "." + target name +
/// ".tmp" + process id + "." + random letters, a name nobody can plant beforehand; one left behind
/// by a process that was killed while replacing the same target goes at begin. The replacement
/// gets the permission bits of the file it replaces.
class FileReplacement {
  public:
    explicit FileReplacement(std::string target, ReadOnlyTarget readOnly = ReadOnlyTarget::Refused);
    ~FileReplacement();  // abandons an uncommitted replacement
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    /// Creates the temporary file. A target that cannot be replaced (read-only, a folder, a
    /// link, a pipe or device) gives its code here, before the caller does its work.
    int begin();
    DosFile& file() { return file_; }
    /// A path that opens the temporary file's descriptor itself, for a library that fills it by
    /// name (valid after begin): nobody can turn it into another file meanwhile.
    std::string descriptorPath() const;
    int commit();
    void abandon();

  private:
    std::string target_;
    ReadOnlyTarget readOnly_;
    std::string temporary_;
    DosFile file_;
    bool active_ = false;
};

// ---- Fault injection for the reliability tests ----
//
// A test makes one chosen operation that changes the disk fail, or kills the process around it,
// to show that no record is lost or doubled. DosFile has no context object to carry the faults,
// so the installed FileFaults are the one piece of process-wide state of the file layer: a
// pointer that stays null unless a test installs faults, tested once per operation. The hook
// exists only in the test programs, which link a file layer built with RIREZOR_FILE_FAULTS; the
// programs have none to arm. Not for use from several threads.

/// The operations that change the disk, as the faults count them (bits for FileFaults).
constexpr unsigned FILE_CREATE = 1;  // open with OpenMode::Create (creates or empties)
constexpr unsigned FILE_WRITE = 2;   // bytes going to the file: an unbuffered write, a buffer
constexpr unsigned FILE_FLUSH = 4;   // asking the system to put the file on disk
constexpr unsigned FILE_TRUNCATE = 8;
constexpr unsigned FILE_RENAME = 16;  // renameFile, the commit of a FileReplacement
constexpr unsigned FILE_UNLINK = 32;  // eraseFile, the removal of a temporary file
constexpr unsigned ALL_FILE_OPERATIONS = 63;
// Not among the changes: a read that fails (Fail only), for the readers' error paths.
constexpr unsigned FILE_READ = 64;

enum class FaultAction {
    Fail,        // the operation does nothing and returns code
    KillBefore,  // SIGKILL instead of the operation
    KillDuring,  // a write puts out the first half of its bytes, then SIGKILL; else KillBefore
    KillAfter,   // SIGKILL when the operation is done
};

struct FileFaults {
    int64_t at = 0;  // number of the operation that is hit, counted from 1; 0 = none
    FaultAction action = FaultAction::Fail;
    int code = IO_DISK_WRITE_ERROR;             // result of the failed operation
    unsigned operations = ALL_FILE_OPERATIONS;  // the kinds that are counted
    int64_t counted = 0;                        // operations of those kinds so far
};

#ifdef RIREZOR_FILE_FAULTS
/// Installs faults for every later file operation of this process; nullptr removes them. The
/// struct must outlive its installation.
void installFileFaults(FileFaults* faults);
#endif

}  // namespace rz
