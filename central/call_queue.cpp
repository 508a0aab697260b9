#include "central/call_queue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

#include "platform/disk_sync.h"
#include "platform/dos_file.h"
#include "platform/safe_open.h"

namespace rz {
namespace {

constexpr char MAGIC[8] = {'R', 'Z', 'D', 'B', 'Q', '1', 0, 0};
constexpr std::size_t HEADER_SIZE = 64;
constexpr std::size_t ENTRY_SIZE = 8 + CHARGE_RECORD_SIZE;

void putValue(std::string& bytes, std::size_t at, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

std::uint64_t getValue(const std::string& bytes, std::size_t at) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::string headerBytes(const CallQueue& queue) {
    std::string bytes(HEADER_SIZE, '\0');
    std::memcpy(bytes.data(), MAGIC, sizeof MAGIC);
    putValue(bytes, 8, static_cast<std::uint64_t>(queue.lastSeq));
    putValue(bytes, 16, static_cast<std::uint64_t>(queue.pendingFromSeq));
    putValue(bytes, 24, queue.pendingPlace.device);
    putValue(bytes, 32, queue.pendingPlace.inode);
    putValue(bytes, 40, static_cast<std::uint64_t>(queue.pendingPlace.offset));
    return bytes;
}

int lastError() {
    return ioResultFromErrno(errno);
}

int writeAllAt(int fd, const std::string& bytes, off_t at) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n =
            pwrite(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EINTR)
            return lastError();
    }
    return IO_OK;
}

int readAll(int fd, std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n =
            pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n == 0)
            return IO_DISK_READ_ERROR;
        else if (errno != EINTR)
            return lastError();
    }
    return IO_OK;
}

// A queue file made anew (deleted, a new data folder, another machine) must not issue the
// numbers its site's rows hold already, which the table would skip as sent before: its numbers
// start at a random multiple of 2^32 (31 random bits, so two files of a site share a range once
// in two thousand million), each file's own range for four thousand million records.
std::int64_t freshSeqBase() {
    std::random_device random;
    std::uint32_t high = 0;
    while (high == 0) high = random() & 0x7FFFFFFFu;
    return static_cast<std::int64_t>(high) << 32;
}

off_t entriesEnd(const CallQueue& queue) {
    return static_cast<off_t>(HEADER_SIZE + queue.entriesInFile * ENTRY_SIZE);
}

/// Reads header and entries of an open file; a kill may have cut the last entry short.
int readQueue(CallQueue& queue, const struct stat& s) {
    if (s.st_size == 0) {
        queue.lastSeq = freshSeqBase();
        return writeAllAt(queue.fd, headerBytes(queue), 0);
    }
    std::string bytes(static_cast<std::size_t>(s.st_size), '\0');
    if (const int read = readAll(queue.fd, bytes); read != IO_OK) return read;
    if (bytes.size() < HEADER_SIZE || std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0)
        return IO_DISK_READ_ERROR;
    queue.lastSeq = static_cast<std::int64_t>(getValue(bytes, 8));
    queue.pendingFromSeq = static_cast<std::int64_t>(getValue(bytes, 16));
    queue.pendingPlace = {getValue(bytes, 24), getValue(bytes, 32),
                          static_cast<std::int64_t>(getValue(bytes, 40))};
    for (std::size_t at = HEADER_SIZE; at + ENTRY_SIZE <= bytes.size(); at += ENTRY_SIZE) {
        QueuedCall call;
        call.seq = static_cast<std::int64_t>(getValue(bytes, at));
        std::memcpy(call.record.data(), bytes.data() + at + 8, CHARGE_RECORD_SIZE);
        // Only entries the header's number covers were ever on disk as a whole batch.
        if (call.seq > queue.lastSeq) break;
        queue.calls.push_back(call);
        ++queue.entriesInFile;
    }
    if (static_cast<off_t>(bytes.size()) != entriesEnd(queue) &&
        ftruncate(queue.fd, entriesEnd(queue)) != 0)
        return lastError();
    return IO_OK;
}

}  // namespace

int openCallQueue(CallQueue& queue, int folderFd) {
    closeCallQueue(queue);
    int fd = -1;
    if (const int opened = openRegularFile(folderFd, CALL_QUEUE_NAME, O_RDWR | O_CREAT, 0600, fd);
        opened != IO_OK)
        return opened;
    struct stat s {};
    int result = fstat(fd, &s) != 0 ? lastError() : IO_OK;
    // Like the spool: a file of another user, or with a second name, may have been planted.
    if (result == IO_OK && s.st_uid != geteuid()) result = IO_FOREIGN_OWNER;
    if (result == IO_OK && s.st_nlink != 1) result = IO_LINK_REFUSED;
    if (result == IO_OK) {
        queue.fd = fd;
        result = readQueue(queue, s);
    }
    if (result == IO_OK) result = syncFileData(fd);
    if (result == IO_OK) result = syncFolder(folderFd);
    if (result != IO_OK) {
        if (queue.fd < 0) close(fd);
        closeCallQueue(queue);
    }
    return result;
}

void closeCallQueue(CallQueue& queue) {
    if (queue.fd >= 0) close(queue.fd);
    queue = CallQueue{};
}

QueueMove moveCallQueue(CallQueue& queue, int folderFd, int& error) {
    CallQueue there;
    error = openCallQueue(there, folderFd);
    if (error != IO_OK) return QueueMove::Failed;
    struct stat mine {
    }, theirs{};
    if (fstat(queue.fd, &mine) != 0 || fstat(there.fd, &theirs) != 0) {
        error = lastError();
        closeCallQueue(there);
        return QueueMove::Failed;
    }
    if (mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino) {
        closeCallQueue(there);
        return QueueMove::SameFile;
    }
    if (!there.calls.empty()) {
        closeCallQueue(there);
        return QueueMove::Occupied;
    }
    // The entries, then the header that covers them, as a batch is written.
    std::string bytes;
    bytes.reserve(queue.calls.size() * ENTRY_SIZE);
    for (const QueuedCall& call : queue.calls) {
        std::string seq(8, '\0');
        putValue(seq, 0, static_cast<std::uint64_t>(call.seq));
        bytes += seq;
        bytes.append(reinterpret_cast<const char*>(call.record.data()), call.record.size());
    }
    there.lastSeq = queue.lastSeq;
    there.pendingFromSeq = queue.pendingFromSeq;
    there.pendingPlace = queue.pendingPlace;
    there.calls = queue.calls;
    there.entriesInFile = queue.calls.size();
    error = writeAllAt(there.fd, bytes, static_cast<off_t>(HEADER_SIZE));
    if (error == IO_OK) error = writeAllAt(there.fd, headerBytes(there), 0);
    if (error == IO_OK) error = syncFileData(there.fd);
    if (error != IO_OK) {
        [[maybe_unused]] const int cut = ftruncate(there.fd, static_cast<off_t>(HEADER_SIZE));
        closeCallQueue(there);
        return QueueMove::Failed;
    }
    closeCallQueue(queue);
    queue = std::move(there);
    return QueueMove::Moved;
}

int queueCalls(CallQueue& queue, std::span<const ChargeEntry> records, const SpoolPlace& place) {
    if (records.empty()) return IO_OK;
    const CallQueue before{-1, queue.lastSeq,      queue.pendingFromSeq, queue.pendingPlace,
                           {}, queue.entriesInFile};
    const std::size_t callsBefore = queue.calls.size();
    const off_t end = entriesEnd(queue);
    if (queue.pendingFromSeq == 0) queue.pendingFromSeq = queue.lastSeq + 1;
    queue.pendingPlace = place;
    std::string bytes;
    bytes.reserve(records.size() * ENTRY_SIZE);
    for (const ChargeEntry& entry : records) {
        QueuedCall call{++queue.lastSeq, encodeChargeEntry(entry)};
        std::string seq(8, '\0');
        putValue(seq, 0, static_cast<std::uint64_t>(call.seq));
        bytes += seq;
        bytes.append(reinterpret_cast<const char*>(call.record.data()), call.record.size());
        queue.calls.push_back(call);
        ++queue.entriesInFile;
    }
    // The entries first, then the header that covers them: a kill between the two leaves
    // entries the header does not count, which the next open drops.
    int result = writeAllAt(queue.fd, bytes, end);
    if (result == IO_OK) result = writeAllAt(queue.fd, headerBytes(queue), 0);
    if (result == IO_OK) result = syncFileData(queue.fd);
    if (result != IO_OK) {
        queue.calls.resize(callsBefore);
        queue.lastSeq = before.lastSeq;
        queue.pendingFromSeq = before.pendingFromSeq;
        queue.pendingPlace = before.pendingPlace;
        queue.entriesInFile = before.entriesInFile;
        [[maybe_unused]] const int cut = ftruncate(queue.fd, end);
        [[maybe_unused]] const int back = writeAllAt(queue.fd, headerBytes(queue), 0);
    }
    return result;
}

int acknowledgeCalls(CallQueue& queue) {
    if (queue.pendingFromSeq == 0) return IO_OK;
    queue.pendingFromSeq = 0;
    queue.pendingPlace = {};
    // Not synced: should the header fall back to naming the batch, the next start finds it in
    // the spool.
    return writeAllAt(queue.fd, headerBytes(queue), 0);
}

std::vector<ChargeRecordBytes> pendingRecords(const CallQueue& queue) {
    std::vector<ChargeRecordBytes> records;
    if (queue.pendingFromSeq == 0) return records;
    for (const QueuedCall& call : queue.calls)
        if (call.seq >= queue.pendingFromSeq) records.push_back(call.record);
    return records;
}

std::size_t recordsMissingFromSpool(const CallQueue& queue, const SpoolPlace& spoolNow,
                                    const std::string& spoolTail) {
    const std::vector<ChargeRecordBytes> records = pendingRecords(queue);
    if (spoolNow.device != queue.pendingPlace.device || spoolNow.inode != queue.pendingPlace.inode)
        return 0;
    std::size_t present = 0;
    while (present < records.size() && (present + 1) * CHARGE_RECORD_SIZE <= spoolTail.size() &&
           std::memcmp(spoolTail.data() + present * CHARGE_RECORD_SIZE, records[present].data(),
                       CHARGE_RECORD_SIZE) == 0)
        ++present;
    return records.size() - present;
}

int dropInsertedCalls(CallQueue& queue, std::int64_t seq) {
    std::size_t inserted = 0;
    while (inserted < queue.calls.size() && queue.calls[inserted].seq <= seq) ++inserted;
    if (inserted == 0) return IO_OK;
    if (inserted < queue.calls.size()) {
        // The file keeps them until all are in: it is only ever cut back to its header.
        queue.calls.erase(queue.calls.begin(), queue.calls.begin() + static_cast<long>(inserted));
        return IO_OK;
    }
    queue.calls.clear();
    queue.entriesInFile = 0;
    return ftruncate(queue.fd, static_cast<off_t>(HEADER_SIZE)) == 0 ? IO_OK : lastError();
}

}  // namespace rz
