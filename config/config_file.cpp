/*
 * Moves the configuration between the disk file and the live settings. Loading goes from bytes to
 * a decoded record to derived values, with separate paths for a whole record, a shorter one and
 * the defaults. Saving runs the other way: it collects the live values, encodes them, adds the
 * checksum and swaps the new file in.
 */
#include "config/config_file.h"

#include "base/message_code.h"
#include "platform/dos_file.h"

namespace rz {
namespace {

// The checksum is the last byte of a full record.
constexpr std::size_t CHECKSUM_OFFSET = CONFIG_RECORD_SIZE - 1;

ConfigLoad defaults(ConfigState& config, FilterSettings& filters, SubscriberGroups& groups,
                    SubscriberTable& subscribers) {
    applyConfigDefaults(config, filters, groups, subscribers);
    return ConfigLoad::Defaults;
}

}  // namespace

ConfigLoad loadConfiguration(Reporter& reporter, ConfigState& config, FilterSettings& filters,
                             SubscriberGroups& groups, SubscriberTable& subscribers) {
    DosFile file;
    if (!reporter.dosError(file.open(CONFIG_FILE_NAME, OpenMode::Read), "Konfig-File RIREZOR.DAT"))
        return defaults(config, filters, groups, subscribers);
    int64_t size = 0;
    int result = file.size(size);
    ConfigRecordBytes image{};
    // A file longer than a record is accepted too; the bytes after the record are not read.
    if (result == IO_OK && size >= CONFIG_RECORD_SIZE) {
        size_t count = 0;
        result = file.read(image.data(), image.size(), count);
        if (result != IO_OK || count != image.size()) {
            // A whole record exists but cannot be read: there is nothing sound to go on with.
            reporter.dosError(result == IO_OK ? IO_DISK_READ_ERROR : result, CONFIG_FILE_NAME);
            return ConfigLoad::Unreadable;
        }
        file.close();
        // The raw bytes are tested before decoding, so a wrong checksum leaves config.record as it
        // was.
        if (!configChecksumValid(image)) {
            reporter.message(MessageCode::ConfigChecksumWrong);
            return ConfigLoad::ChecksumWrong;
        }
        config.record = decodeConfigRecord(image);
        deriveConfigValues(config, filters, groups, subscribers);
        return ConfigLoad::Read;
    }

    // Written by an older version: its bytes are the start of the record, the rest stays zero.
    size_t count = 0;
    // The size is below CONFIG_RECORD_SIZE here, so the read fits into the image. After a failed
    // size query nothing is read and the error goes on to the report below.
    if (result == IO_OK) result = file.read(image.data(), static_cast<size_t>(size), count);
    if (result == IO_OK && count != static_cast<size_t>(size)) result = IO_DISK_READ_ERROR;
    const int closed = file.close();
    // The file is closed in any case, but a close error counts only when nothing failed before it.
    if (result == IO_OK) result = closed;
    if (!reporter.dosError(result, CONFIG_FILE_NAME))
        return defaults(config, filters, groups, subscribers);
    // No checksum is tested on this path, since its place lies beyond the end of a shorter file.
    config.record = decodeConfigRecord(image);
    if (upgradeShortRecord(config.record, count))
        reporter.message(MessageCode::CheckFirmwareVersion);
    deriveConfigValues(config, filters, groups, subscribers);
    return ConfigLoad::Read;
}

void applyConfigDefaults(ConfigState& config, FilterSettings& filters, SubscriberGroups& groups,
                         SubscriberTable& subscribers) {
    config.record = defaultConfigRecord();
    deriveConfigValues(config, filters, groups, subscribers);
    config.configChanged = true;
    config.configMenuPending = true;
}

bool saveConfiguration(Reporter& reporter, ConfigState& config, const FilterSettings& filters,
                       const SubscriberGroups& groups, const SubscriberTable& subscribers) {
    FileReplacement replacement(CONFIG_FILE_NAME);
    if (!reporter.dosError(replacement.begin(), CONFIG_FILE_NAME)) return false;
    // This must come before encoding, or changes held in the filters, groups and subscriber table
    // would be missing from the file.
    collectLiveValues(config, filters, groups, subscribers);
    ConfigRecordBytes image = encodeConfigRecord(config.record);
    // The checksum is computed from the encoded bytes, so it is written into the finished image
    // afterwards, and the record in memory keeps the same value.
    config.record.checksum = configChecksum(image);
    image[CHECKSUM_OFFSET] = config.record.checksum;

    int result = replacement.file().write(image.data(), image.size());
    if (result == IO_OK) result = replacement.commit();
    return reporter.dosError(result, CONFIG_FILE_NAME);  // on an error the old file stays
}

}  // namespace rz
