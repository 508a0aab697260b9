/*
 * Offers DOS-like file handling on top of POSIX calls: file names are matched without regard to
 * case, and errors come back as I/O result codes. A DosFile owns one descriptor, with an optional
 * write buffer and, in Read mode, a read-ahead buffer; calls that depend on the file's position or
 * length write pending bytes out first. FileReplacement collects new content in a temporary file
 * beside the target: begin creates it, commit renames it over the target, and abandon removes it.
 * Test builds can make the counted operations fail or kill the process at a chosen point.
 */
#include "platform/dos_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/safe_open.h"

namespace rz {
namespace {

constexpr size_t WRITE_BUFFER_BYTES = 64 * 1024;
constexpr size_t READ_AHEAD_BYTES = 64 * 1024;

// "X/A.LOG" gives "X", "A.LOG" gives "." and "/A.LOG" gives "/", where cutting at the slash would
// leave an empty name.
std::string folderOf(const std::string& name) {
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? std::string(".") : name.substr(0, slash == 0 ? 1 : slash);
}

std::string baseOf(const std::string& name) {
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// name is the path as the caller gave it. Without a folder in it the result stays bare, so a
// search for "a.log" yields "A.LOG" and not "./A.LOG".
std::string joinPath(const std::string& folder, const std::string& base, const std::string& name) {
    if (name.find('/') == std::string::npos) return base;
    return folder == "/" ? "/" + base : folder + "/" + base;
}

// Only A to Z are folded; other bytes, such as those of umlauts, have to match exactly.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool matchNoCase(const char* pattern, const char* text) {
    for (; *pattern; ++pattern, ++text) {
        if (*pattern == '*') {
            while (*(pattern + 1) == '*') ++pattern;
            // The rest of the pattern is tried at each tail of the text, the empty one included,
            // so "*.GEB" finds its match in "x.geb" at the second tail, ".geb". A "." is an
            // ordinary character: "*.*" does not match "README".
            for (const char* t = text;; ++t) {
                if (matchNoCase(pattern + 1, t)) return true;
                if (!*t) return false;
            }
        }
        if (!*text) return false;
        if (*pattern != '?' && lower(*pattern) != lower(*text)) return false;
    }
    return *text == '\0';
}

// ---- Fault injection (see the header) ----

// What the installed faults do to one operation.
struct Fault {
    int code = IO_OK;  // not IO_OK: return it instead of carrying the operation out
    bool killDuring = false;
    bool killAfter = false;
};

// SIGKILL cannot be caught: no destructor runs and no buffer is written out, so the files stay as
// a sudden death leaves them.
[[noreturn]] void killProcess() {
    ::kill(getpid(), SIGKILL);
    std::_Exit(137);  // not reached
}

#ifdef RIREZOR_FILE_FAULTS
FileFaults* installedFaults = nullptr;

Fault countOperation(unsigned operation) {
    FileFaults& faults = *installedFaults;
    // The order of the tests matters: only operations selected by the mask advance the counter.
    // The fault strikes when counted reaches at; operations before and after that one go through.
    if ((faults.operations & operation) == 0 || ++faults.counted != faults.at) return {};
    if (faults.action == FaultAction::Fail) return {faults.code, false, false};
    if (faults.action == FaultAction::KillAfter) return {IO_OK, false, true};
    // Dying halfway is defined for writes only. With another kind of operation KillDuring falls
    // through and kills the process before the operation starts.
    if (faults.action == FaultAction::KillDuring && operation == FILE_WRITE)
        return {IO_OK, true, false};
    killProcess();
}

// Test builds pay one test of a null pointer.
[[gnu::always_inline]] inline Fault faultFor(unsigned operation) {
    return installedFaults ? countOperation(operation) : Fault{};
}
#else
// Built without the hook: no operation is ever hit, and nothing of the hook is left in the
// program (always inlined, also without optimisation).
[[gnu::always_inline]] constexpr Fault faultFor(unsigned) {
    return {};
}
#endif

// Carries out operation (a function returning its I/O result code) under the faults.
template <typename Operation>
[[gnu::always_inline]] inline int faulted(unsigned kind, Operation operation) {
    const Fault fault = faultFor(kind);
    if (fault.code != IO_OK) return fault.code;
    const int result = operation();
    if (fault.killAfter) killProcess();
    return result;
}

// Writes size bytes to fd, going on after interruptions; done receives how many went out.
int writeOut(int fd, const char* data, size_t size, size_t& done) {
    done = 0;
    const Fault fault = faultFor(FILE_WRITE);
    if (fault.code != IO_OK) return fault.code;
    // With KillDuring only the first half goes out, for example 50 of 100 bytes, and the process
    // dies after it, leaving a torn write.
    const size_t wanted = fault.killDuring ? size / 2 : size;
    while (done < wanted) {
        const ssize_t n = ::write(fd, data + done, wanted - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // write reports EBADF for a descriptor opened for reading only, hence the separate
            // code.
            return errno == EBADF ? IO_NOT_OPEN_FOR_OUTPUT : ioResultFromErrno(errno);
        }
        // Without this exit a write that makes no progress would repeat forever.
        if (n == 0) return IO_DISK_WRITE_ERROR;
        done += static_cast<size_t>(n);
    }
    if (fault.killDuring || fault.killAfter) killProcess();
    return IO_OK;
}

// Removes the temporary files that processes no longer running left for the same target
// (prefix + process id + "." + random letters; earlier versions left the bare process id). A
// process of another user cannot be probed and counts as running.
void removeStaleTemporaries(const std::string& folder, const std::string& prefix) {
    // Names are gathered first and erased after closedir, so the folder does not change while
    // readdir walks it.
    std::vector<std::string> stale;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) continue;
        const std::string_view rest = name.substr(prefix.size());
        const char* const last = rest.data() + rest.size();
        pid_t pid = 0;
        const auto [end, error] = std::from_chars(rest.data(), last, pid);
        // After the prefix, "1234.abc" and "1234" both give process 1234, while "1234x" is skipped
        // as a foreign name. Zero and negative numbers must go too, because kill would take them
        // for process groups.
        if (error != std::errc() || (end != last && *end != '.') || pid <= 0) continue;
        // Signal 0 probes without sending anything, and only ESRCH proves that the process is
        // gone. Files of this process are kept, since another replacement may still be writing
        // one.
        if (pid == getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        stale.emplace_back(name);
    }
    closedir(dir);
    for (const std::string& name : stale) eraseFile(folder + "/" + name);
}

// The kind of what stands at path, without following a link: IO_OK for a regular file, the
// refusal code of platform/safe_open.h otherwise, or the error of lstat.
int regularFileAt(const std::string& path, struct stat& st) {
    // st is filled whenever lstat succeeds, also for the kinds refused below; findFiles relies on
    // that to describe them.
    if (::lstat(path.c_str(), &st) != 0) return ioResultFromErrno(errno);
    if (S_ISREG(st.st_mode)) return IO_OK;
    if (S_ISDIR(st.st_mode)) return IO_ACCESS_DENIED;
    return S_ISLNK(st.st_mode) ? IO_LINK_REFUSED : IO_NOT_REGULAR_FILE;
}

}  // namespace

#ifdef RIREZOR_FILE_FAULTS
void installFileFaults(FileFaults* faults) {
    // Only the pointer is kept, so the object must outlive its use; a null pointer switches the
    // faults off.
    installedFaults = faults;
}
#endif

int ioResultFromErrno(int error) {
    switch (error) {
        case 0:
            return IO_OK;
        case ENOENT:
            return IO_FILE_NOT_FOUND;
        case ENOTDIR:
            return IO_PATH_NOT_FOUND;
        case EMFILE:
        case ENFILE:
            return IO_TOO_MANY_FILES;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EEXIST:
        case EBUSY:
            return IO_ACCESS_DENIED;
        case EBADF:
            return IO_INVALID_HANDLE;
        case EROFS:
            return IO_WRITE_PROTECTED;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return IO_DISK_WRITE_ERROR;
        case ENXIO:
        case ENODEV:
            return IO_DRIVE_NOT_READY;
        case ESPIPE:
            return IO_SEEK_ERROR;
        case EIO:
            return IO_HARDWARE_FAILURE;
        case ENAMETOOLONG:
            return IO_PATH_NOT_FOUND;
        case ELOOP:
            return IO_LINK_REFUSED;
        // An error without a case of its own counts as access denied, so an unknown failure cannot
        // pass for success.
        default:
            return IO_ACCESS_DENIED;
    }
}

DosFile::DosFile(DosFile&& other) noexcept
    : fd_(other.fd_),
      path_(std::move(other.path_)),
      buffered_(other.buffered_),
      buffer_(std::move(other.buffer_)),
      readAhead_(other.readAhead_),
      readBuffer_(std::move(other.readBuffer_)),
      readPosition_(other.readPosition_) {
    // The descriptor now has one owner; the moved-from object counts as closed and its destructor
    // does nothing.
    other.fd_ = -1;
}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        buffered_ = other.buffered_;
        buffer_ = std::move(other.buffer_);
        readAhead_ = other.readAhead_;
        readBuffer_ = std::move(other.readBuffer_);
        readPosition_ = other.readPosition_;
        other.fd_ = -1;
    }
    return *this;
}

DosFile::~DosFile() {
    // An error while writing out the last buffered bytes is lost here. A caller that needs to know
    // calls close itself and looks at the result.
    close();
}

int DosFile::open(const std::string& name, OpenMode mode, LinkRule links) {
    close();
    if (name.empty()) return IO_FILE_NOT_FOUND;
    const std::string path = resolveFileName(name);
    if (mode != OpenMode::Read) {
        // The read-only attribute holds for every user, as it does under DOS.
        bool readOnly = false;
        // If the file does not exist, getReadOnly fails and the open goes on, because Create may
        // still make it.
        if (getReadOnly(path, readOnly) == IO_OK && readOnly) return IO_ACCESS_DENIED;
    }
    int flags = 0;
    switch (mode) {
        case OpenMode::Read:
            flags = O_RDONLY;
            break;
        case OpenMode::ReadWrite:
            flags = O_RDWR;
            break;
        case OpenMode::Create:
            flags = O_RDWR | O_CREAT | O_TRUNC;
            break;
        case OpenMode::Append:
            flags = O_WRONLY | O_APPEND;
            break;
    }
    int fd = -1;
    const auto openPath = [&] { return openRegularFile(AT_FDCWD, path, flags, 0666, fd, links); };
    int result = mode == OpenMode::Create ? faulted(FILE_CREATE, openPath) : openPath();
    // A missing file and a missing folder both arrive as "file not found". For "X/A.LOG" without a
    // folder X the code is changed to "path not found".
    if (result == IO_FILE_NOT_FOUND && !fileExists(folderOf(path))) result = IO_PATH_NOT_FOUND;
    if (result != IO_OK) return result;
    attach(fd, path, mode);
    return IO_OK;
}

void DosFile::attach(int fd, std::string path, OpenMode mode) {
    close();
    fd_ = fd;
    path_ = std::move(path);
    // Takes over fd, which close will release. Read-ahead follows the mode, but buffered_ is left
    // alone, so setBuffered stays in force when the object opens another file.
    readAhead_ = mode == OpenMode::Read;
    readBuffer_.clear();
    readPosition_ = 0;
}

int DosFile::setPermissions(unsigned mode) {
    if (fd_ < 0) return IO_FILE_NOT_OPEN;
    return setPermissionsOn(fd_, mode);
}

int DosFile::setReadOnly(bool readOnly) {
    if (fd_ < 0) return IO_FILE_NOT_OPEN;
    return setReadOnlyOn(fd_, readOnly);
}

int DosFile::flushBuffer() {
    if (buffer_.empty()) return IO_OK;
    size_t done = 0;
    const int result = writeOut(fd_, buffer_.data(), buffer_.size(), done);
    // After a failure partway only the bytes that went out are dropped; the rest stay in order for
    // the next attempt.
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<ptrdiff_t>(done));
    return result;
}

int DosFile::read(void* data, size_t size, size_t& count) {
    count = 0;
    if (fd_ < 0) return IO_FILE_NOT_OPEN;
    // Reads and writes share one file position, so pending bytes must be written before it moves
    // on.
    if (const int r = flushBuffer()) return r;
    if (const Fault fault = faultFor(FILE_READ); fault.code != IO_OK) return fault.code;
    auto* out = static_cast<char*>(data);
    if (readAhead_) {
        while (count < size) {
            if (readPosition_ == readBuffer_.size()) {
                // A read of whole blocks goes straight to the caller's memory.
                const bool direct = size - count >= READ_AHEAD_BYTES;
                readBuffer_.resize(direct ? 0 : READ_AHEAD_BYTES);
                readPosition_ = 0;
                ssize_t got = 0;
                do {
                    got = direct ? ::read(fd_, out + count, size - count)
                                 : ::read(fd_, readBuffer_.data(), readBuffer_.size());
                } while (got < 0 && errno == EINTR);
                // The buffer shrinks to what arrived, so position equal to size means "nothing
                // left". If 100 bytes are wanted from a long file, up to 64 KB are fetched, 100
                // copied, and the next reads are served from memory.
                readBuffer_.resize(got > 0 && !direct ? static_cast<size_t>(got) : 0);
                if (got < 0) return IO_DISK_READ_ERROR;
                // The end of the file is no error: the result is IO_OK with count below size, so
                // callers must compare the two.
                if (got == 0) break;
                if (direct) {
                    count += static_cast<size_t>(got);
                    continue;
                }
            }
            const size_t take = std::min(size - count, readBuffer_.size() - readPosition_);
            std::memcpy(out + count, readBuffer_.data() + readPosition_, take);
            readPosition_ += take;
            count += take;
        }
        return IO_OK;
    }
    while (count < size) {
        const ssize_t n = ::read(fd_, out + count, size - count);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno == EBADF ? IO_NOT_OPEN_FOR_INPUT : IO_DISK_READ_ERROR;
        }
        if (n == 0) break;
        count += static_cast<size_t>(n);
    }
    return IO_OK;
}

int DosFile::write(const void* data, size_t size) {
    if (fd_ < 0) return IO_FILE_NOT_OPEN;
    const auto* in = static_cast<const char*>(data);
    // A large block bypasses the buffer only when that is empty; otherwise it would overtake
    // earlier bytes. With 10 bytes waiting, a write of 70000 is appended and 70010 go out
    // together. A write error may therefore show only in a later call.
    if (buffered_ && !(buffer_.empty() && size >= WRITE_BUFFER_BYTES)) {
        buffer_.insert(buffer_.end(), in, in + size);
        return buffer_.size() >= WRITE_BUFFER_BYTES ? flushBuffer() : IO_OK;
    }
    size_t done = 0;
    return writeOut(fd_, in, size, done);
}

int DosFile::seek(int64_t position) {
    if (fd_ < 0) return IO_FILE_NOT_OPEN;
    if (const int r = flushBuffer()) return r;
    // The bytes read ahead belong to the old position and would be returned for the new one.
    readBuffer_.clear();
    readPosition_ = 0;
    return lseek(fd_, position, SEEK_SET) < 0 ? IO_SEEK_ERROR : IO_OK;
}

int DosFile::size(int64_t& bytes) {
    bytes = 0;
    if (fd_ < 0) return IO_FILE_NOT_OPEN;
    if (const int r = flushBuffer()) return r;
    struct stat st {};
    if (fstat(fd_, &st) != 0) return ioResultFromErrno(errno);
    bytes = st.st_size;
    return IO_OK;
}

int DosFile::truncate(int64_t length) {
    if (fd_ < 0) return IO_FILE_NOT_OPEN;
    if (const int r = flushBuffer()) return r;
    return faulted(FILE_TRUNCATE,
                   [&] { return ftruncate(fd_, length) != 0 ? ioResultFromErrno(errno) : IO_OK; });
}

int DosFile::flush() {
    if (fd_ < 0) return IO_FILE_NOT_OPEN;
    if (const int r = flushBuffer()) return r;
    return faulted(FILE_FLUSH, [&] {
        // Some files and file systems do not support fsync and answer EINVAL or EROFS; that is
        // accepted as success.
        if (fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) return ioResultFromErrno(errno);
        return IO_OK;
    });
}

int DosFile::close() {
    if (fd_ < 0) return IO_OK;
    // The first error is the one reported, but the descriptor is released and the buffers are
    // emptied in any case.
    int result = flushBuffer();
    buffer_.clear();
    readBuffer_.clear();
    readPosition_ = 0;
    if (::close(fd_) != 0 && result == IO_OK) result = ioResultFromErrno(errno);
    fd_ = -1;
    return result;
}

void DosFile::setBuffered(bool on) {
    // Pending bytes go out first, or later unbuffered writes would land before them.
    if (!on && fd_ >= 0) flushBuffer();
    buffered_ = on;
    if (on) buffer_.reserve(WRITE_BUFFER_BYTES);
}

std::string resolveFileName(const std::string& name) {
    struct stat st {};
    // An exact match wins over other spellings. Only the last part of the path is searched without
    // regard to case; the folder must be spelled as on disk. If nothing fits, the name comes back
    // unchanged, so a new file gets it as typed.
    if (name.empty() || ::lstat(name.c_str(), &st) == 0) return name;
    const std::string folder = folderOf(name);
    const std::string base = baseOf(name);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return name;
    std::string found = name;
    while (const dirent* entry = readdir(dir)) {
        if (equalNoCase(entry->d_name, base)) {
            found = joinPath(folder, entry->d_name, name);
            break;
        }
    }
    closedir(dir);
    return found;
}

std::vector<FoundFile> findFiles(const std::string& pattern, int* folderError, FoundKinds kinds) {
    std::vector<FoundFile> result;
    const std::string folder = folderOf(pattern);
    const std::string base = baseOf(pattern);
    DIR* dir = opendir(folder.c_str());
    // Lets the caller tell a folder that cannot be opened from one without matches; both give an
    // empty list.
    if (folderError) *folderError = dir ? IO_OK : IO_PATH_NOT_FOUND;
    if (!dir) return result;
    while (const dirent* entry = readdir(dir)) {
        if (!matchNoCase(base.c_str(), entry->d_name)) continue;
        const std::string path = joinPath(folder, entry->d_name, pattern);
        struct stat st {};
        const int kind = regularFileAt(path, st);
        // Folders are left out in either mode. With AlsoRefused, links and special files are
        // listed with their refusal code, while an entry whose lstat failed is dropped, as st then
        // holds zeros.
        if (kind == IO_OK || (kinds == FoundKinds::AlsoRefused && kind != IO_ACCESS_DENIED &&
                              (S_ISLNK(st.st_mode) || kind == IO_NOT_REGULAR_FILE)))
            result.push_back(
                {entry->d_name, st.st_size, st.st_mtime, (st.st_mode & 0222) == 0, kind});
    }
    closedir(dir);
    std::sort(result.begin(), result.end(),
              [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
    return result;
}

bool isCreatableFileName(std::string_view name) {
    for (const char c : name) {
        // Where char is signed, bytes from 80h up would be negative and be rejected as control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '*' || c == '?' || byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

bool fileExists(const std::string& name) {
    struct stat st {};
    // lstat does not follow links, so a dangling link counts as existing, and so does a folder,
    // which open and begin rely on.
    return ::lstat(resolveFileName(name).c_str(), &st) == 0;
}

int eraseFile(const std::string& name) {
    const std::string path = resolveFileName(name);
    return faulted(FILE_UNLINK,
                   [&] { return ::unlink(path.c_str()) != 0 ? ioResultFromErrno(errno) : IO_OK; });
}

int renameFile(const std::string& from, const std::string& to) {
    const std::string source = resolveFileName(from);
    const std::string target = resolveFileName(to);
    return faulted(FILE_RENAME, [&] {
        return ::rename(source.c_str(), target.c_str()) != 0 ? ioResultFromErrno(errno) : IO_OK;
    });
}

int getReadOnly(const std::string& name, bool& readOnly) {
    struct stat st {};
    readOnly = false;
    if (const int kind = regularFileAt(resolveFileName(name), st); kind != IO_OK) return kind;
    // Read-only means that no one has a write bit: 0444 is read-only, 0644 is not.
    readOnly = (st.st_mode & 0222) == 0;
    return IO_OK;
}

int setReadOnly(const std::string& name, bool readOnly) {
    int fd = -1;
    if (const int opened = openRegularFile(AT_FDCWD, resolveFileName(name), O_RDONLY, 0, fd))
        return opened;
    const int result = setReadOnlyOn(fd, readOnly);
    ::close(fd);
    return result;
}

int64_t freeDiskSpace(const std::string& folder) {
    struct statvfs vfs {};
    if (statvfs(folder.empty() ? "." : folder.c_str(), &vfs) != 0) return 0;
    // Counts the blocks open to ordinary users, for example 1000 blocks of 4096 bytes as 4096000.
    // Widening before the multiplication keeps large disks from overflowing.
    return static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
}

FileReplacement::FileReplacement(std::string target, ReadOnlyTarget readOnly)
    : target_(resolveFileName(target)), readOnly_(readOnly) {}

FileReplacement::~FileReplacement() {
    abandon();
}

int FileReplacement::begin() {
    abandon();
    // What would stop the rename at the end is found out now, before any work is done: a
    // read-only target, a folder of the target's name, or something planted there that is no
    // regular file (a link is replaced by nobody: the next reader would refuse it anyway).
    struct stat st {};
    const int kind = regularFileAt(target_, st);
    if (kind != IO_OK && kind != IO_FILE_NOT_FOUND) return kind;
    if (kind == IO_OK && (st.st_mode & 0222) == 0 && readOnly_ == ReadOnlyTarget::Refused)
        return IO_ACCESS_DENIED;
    const std::string folder = folderOf(target_);
    // The temporary file stands in the target's own folder because rename works only within one
    // file system. For "X/A.LOG" and process 1234 its name starts with "X/.A.LOG.tmp1234.".
    const std::string prefix = "." + baseOf(target_) + ".tmp";
    removeStaleTemporaries(folder, prefix);
    int fd = -1;
    std::string name;
    const int result = faulted(FILE_CREATE, [&] {
        return createTemporaryFile(AT_FDCWD, folder + "/" + prefix + std::to_string(getpid()) + ".",
                                   0666, name, fd);
    });
    if (result == IO_FILE_NOT_FOUND && !fileExists(folder)) return IO_PATH_NOT_FOUND;
    if (result != IO_OK) return result;
    temporary_ = name;
    file_.attach(fd, temporary_, OpenMode::Create);
    file_.setBuffered(true);
    // Set last: only from here on is there a temporary file for abandon to remove.
    active_ = true;
    return IO_OK;
}

std::string FileReplacement::descriptorPath() const {
    // Linux offers the open file under this path. It holds only while the replacement is active,
    // and bytes still in the write buffer are not visible through it.
    return "/proc/self/fd/" + std::to_string(file_.fd_);
}

int FileReplacement::commit() {
    if (!active_) return IO_FILE_NOT_OPEN;
    // The data must be on disk before the rename; otherwise a power cut could leave the target's
    // name on incomplete content.
    int result = file_.flush();
    if (result == IO_OK) {
        // The replacement keeps the rights of the file it replaces, set on the open file.
        struct stat st {};
        if (readOnly_ == ReadOnlyTarget::ReplacedAndKept)
            result = file_.setReadOnly(true);
        else if (regularFileAt(target_, st) == IO_OK)
            result = file_.setPermissions(st.st_mode & 07777);
    }
    // Closing comes before the rename so that an error reported by close still leaves the old
    // target in place.
    if (result == IO_OK) result = file_.close();
    if (result == IO_OK) {
        result = faulted(FILE_RENAME, [&] {
            return ::rename(temporary_.c_str(), target_.c_str()) != 0 ? ioResultFromErrno(errno)
                                                                      : IO_OK;
        });
    }
    if (result != IO_OK) {
        abandon();
        return result;
    }
    // The temporary name is gone after the rename, so the destructor must find nothing to erase.
    active_ = false;
    const int dirFd = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        // Makes the new name itself durable. The result is not reported, since the target has
        // already been replaced.
        fsync(dirFd);
        ::close(dirFd);
    }
    return IO_OK;
}

void FileReplacement::abandon() {
    if (!active_) return;
    file_.close();
    eraseFile(temporary_);
    active_ = false;
}

}  // namespace rz
