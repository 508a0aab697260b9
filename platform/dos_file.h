#pragma once
// Files with the I/O result codes of the DOS world, so that every caller can hand the code of
// an operation to showDosError. Fixed names are created exactly as written; an existing file is
// found case-insensitively (the DOS file system ignores case), also by pattern ("*.GEB").

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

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

    /// Opens name (found case-insensitively when it exists; created exactly as written).
    int open(const std::string& name, OpenMode mode);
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

private:
    int flushBuffer();

    int fd_ = -1;
    std::string path_;
    bool buffered_ = false;
    std::vector<char> buffer_;
};

struct FoundFile {
    std::string name;  // as stored on disk
    int64_t size = 0;
    std::time_t modified = 0;
    bool readOnly = false;
};

/// The existing file whose name matches name case-insensitively (same folder), else name itself.
std::string resolveFileName(const std::string& name);

/// Files in the folder of pattern matching its last component ('*' and '?', case-insensitive),
/// sorted by name. folderError is IO_PATH_NOT_FOUND when the folder does not exist.
std::vector<FoundFile> findFiles(const std::string& pattern, int* folderError = nullptr);

bool fileExists(const std::string& name);
int eraseFile(const std::string& name);
int renameFile(const std::string& from, const std::string& to);
int fileSize(const std::string& name, int64_t& bytes);
/// Read-only attribute: no write permission bits.
int getReadOnly(const std::string& name, bool& readOnly);
int setReadOnly(const std::string& name, bool readOnly);
/// Free bytes on the file system of the folder.
int64_t freeDiskSpace(const std::string& folder);

/// Replaces a whole file safely: the content goes to a temporary file in the same folder that is
/// flushed to disk and renamed over the target. On any error the target is unchanged and the
/// temporary file is removed.
class FileReplacement {
public:
    explicit FileReplacement(std::string target);
    ~FileReplacement();  // abandons an uncommitted replacement
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    int begin();
    DosFile& file() { return file_; }
    int commit();
    void abandon();

private:
    std::string target_;
    std::string temporary_;
    DosFile file_;
    bool active_ = false;
};

}  // namespace rz
