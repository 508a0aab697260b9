/*
 * Reads charge records as raw bytes and matches them to the store's entries by position: image i
 * belongs to entry i. Entries that the file cannot supply are encoded from the store, so the list
 * is as long as store.entries.
 */
#include "app/charge_record_images.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "charges/charge_file.h"
#include "platform/dos_file.h"

namespace rz {

// The file is read in one block straight into the vector, which needs elements without padding.
static_assert(sizeof(ChargeRecordBytes) == CHARGE_RECORD_SIZE);

int readChargeRecordImages(const std::string& name, std::vector<ChargeRecordBytes>& images) {
    images.clear();
    DosFile file;
    if (const int r = file.open(name, OpenMode::Read)) return r;
    int64_t count = 0;
    int result = countChargeRecords(file, count);
    if (result == IO_OK) images.resize(static_cast<size_t>(count));
    if (result == IO_OK && count > 0) {
        size_t got = 0;
        result = file.read(images.data(), images.size() * CHARGE_RECORD_SIZE, got);
        if (result == IO_OK && got != images.size() * CHARGE_RECORD_SIZE)
            result = IO_DISK_READ_ERROR;
    }
    if (result != IO_OK) images.clear();
    const int closed = file.close();
    return result != IO_OK ? result : closed;
}

std::vector<ChargeRecordBytes> storeRecordImages(const EntryStore& store) {
    std::vector<ChargeRecordBytes> images;
    // The result code is not needed: a failed read leaves images empty, and the loop below then
    // encodes every entry. With 80 records and 100 entries, entries 80 to 99 are encoded.
    readChargeRecordImages(store.chargeFileName, images);
    images.resize(std::min(images.size(), store.entries.size()));
    for (size_t i = images.size(); i < store.entries.size(); ++i)
        images.push_back(encodeChargeEntry(store.entries[i].record));
    return images;
}

bool isCurrentChargeFile(const EntryStore& store, const std::string& name) {
    std::error_code error;
    return !store.chargeFileName.empty() &&
           std::filesystem::equivalent(resolveFileName(name), resolveFileName(store.chargeFileName),
                                       error) &&
           !error;
}

}  // namespace rz
