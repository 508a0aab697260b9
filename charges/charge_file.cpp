/*
 * Reads, extends and rewrites whole files of fixed-size records. The record count from the file
 * length drives everything: how many records are read, where appending starts and which tail is
 * carried over. Appending undoes a failed batch by cutting the file at the position where it
 * began, while rewriting builds a replacement and commits it only when complete. The first error
 * is the one returned; a close error counts only if nothing failed before it.
 */
#include "charges/charge_file.h"

#include <algorithm>

namespace rz {

namespace {

constexpr int64_t COPY_CHUNK_RECORDS = 256;

// Copies count records from the current position of from to to.
int copyRecords(DosFile& from, DosFile& to, int64_t count) {
    std::vector<std::uint8_t> chunk(COPY_CHUNK_RECORDS * CHARGE_RECORD_SIZE);
    while (count > 0) {
        const int64_t records = std::min(count, COPY_CHUNK_RECORDS);
        const size_t bytes = static_cast<size_t>(records * CHARGE_RECORD_SIZE);
        size_t got = 0;
        if (const int r = from.read(chunk.data(), bytes, got)) return r;
        // The caller took count from the file's length, so a short read means the records are not
        // all there.
        if (got != bytes) return IO_DISK_READ_ERROR;
        if (const int r = to.write(chunk.data(), bytes)) return r;
        count -= records;
    }
    return IO_OK;
}

}  // namespace

int countChargeRecords(DosFile& file, int64_t& count) {
    int64_t bytes = 0;
    const int result = file.size(bytes);
    // The division drops an incomplete tail: 100 bytes count as 2 records, and the last 8 bytes
    // are ignored.
    count = result == IO_OK ? bytes / CHARGE_RECORD_SIZE : 0;
    return result;
}

int readChargeFile(const std::string& name, std::vector<ChargeEntry>& entries) {
    entries.clear();
    DosFile file;
    if (const int r = file.open(name, OpenMode::Read)) return r;
    int64_t count = 0;
    int result = countChargeRecords(file, count);
    // On an error the records read so far stay in entries, so the caller must check the result
    // before using them.
    for (int64_t i = 0; i < count && result == IO_OK; ++i) {
        ChargeEntry entry;
        result = readChargeEntry(file, entry);
        if (result == IO_OK) entries.push_back(std::move(entry));
    }
    const int closed = file.close();
    return result != IO_OK ? result : closed;
}

int openChargeFileForAppend(DosFile& file, const std::string& name, int64_t* appendAt) {
    int result = file.open(name, OpenMode::ReadWrite);
    // Only a missing file is created. Any other open error is returned, since Create would empty a
    // file that exists.
    if (result == IO_FILE_NOT_FOUND) result = file.open(name, OpenMode::Create);
    if (result != IO_OK) return result;
    int64_t count = 0;
    result = countChargeRecords(file, count);
    // Seeks behind the last complete record, not to the end of the file: with 100 bytes, to 92.
    if (result == IO_OK) result = file.seek(count * CHARGE_RECORD_SIZE);
    if (result != IO_OK) {
        file.close();
        return result;
    }
    if (appendAt) *appendAt = count * CHARGE_RECORD_SIZE;
    return IO_OK;
}

int appendChargeEntries(const std::string& name, const std::vector<ChargeEntry>& entries) {
    DosFile file;
    int64_t appendAt = 0;
    if (const int r = openChargeFileForAppend(file, name, &appendAt)) return r;
    int result = IO_OK;
    for (const ChargeEntry& entry : entries) {
        result = writeChargeEntry(file, entry);
        if (result != IO_OK) break;
    }
    // The flush belongs to the batch: if it fails, the records are cut off again like after a
    // failed write.
    if (result == IO_OK) result = file.flush();
    if (result != IO_OK) file.truncate(appendAt);
    const int closed = file.close();
    return result != IO_OK ? result : closed;
}

int cutChargeFile(const std::string& name, int64_t length) {
    DosFile file;
    if (const int r = file.open(name, OpenMode::ReadWrite)) return r;
    const int result = file.truncate(length);
    const int closed = file.close();
    return result != IO_OK ? result : closed;
}

int createChargeFile(const std::string& name) {
    DosFile file;
    if (const int r = file.open(name, OpenMode::Create)) return r;
    return file.close();
}

int rewriteLoadedRecords(const std::string& name, int64_t loadedCount,
                         const std::vector<ChargeEntry>& entries) {
    // Stays open while the replacement is written, because the records behind loadedCount are
    // copied from it.
    DosFile old;
    int64_t oldCount = 0;
    int result = old.open(name, OpenMode::Read);
    if (result == IO_OK) {
        result = countChargeRecords(old, oldCount);
    } else if (result == IO_FILE_NOT_FOUND) {
        // oldCount stays 0, so the copy step is skipped and the new file holds just entries.
        result = IO_OK;
    }
    if (result != IO_OK) return result;

    FileReplacement replacement(name);
    result = replacement.begin();
    for (size_t i = 0; i < entries.size() && result == IO_OK; ++i)
        result = writeChargeEntry(replacement.file(), entries[i]);
    // With loadedCount 1000 and 1200 records in the file, records 1000 to 1199 (counted from 0)
    // follow the new entries, however many of those there are.
    if (result == IO_OK && oldCount > loadedCount) {
        result = old.seek(loadedCount * CHARGE_RECORD_SIZE);
        if (result == IO_OK) result = copyRecords(old, replacement.file(), oldCount - loadedCount);
    }
    // Closed before commit, which puts the new file in the place of this one.
    old.close();
    if (result == IO_OK) return replacement.commit();
    replacement.abandon();
    return result;
}

}  // namespace rz
