#include "config/config_file.h"

#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "ui/error_catalog.h"
#include "ui/help_screens.h"
#include "ui/system_services.h"
#include "ui/window.h"

namespace rz {
namespace {

constexpr int MESSAGE_CHECKSUM_WRONG = 301;
constexpr int MESSAGE_CHECK_FIRMWARE = 401;
constexpr int EXIT_FATAL = 1;
constexpr int SAVED_NOTICE_ROW = 3;
constexpr int SAVED_NOTICE_MS = 500;
constexpr int WHITE = 15;
constexpr std::size_t CHECKSUM_OFFSET = CONFIG_RECORD_SIZE - 1;

// Leaves what was just written on screen for ms.
void pause(Ui& ui, int ms) {
    ui.backend.present(ui.screen.image);
    ui.backend.sleepMs(ms);
}

void finishLoad(Ui& ui, ConfigState& config, FilterSettings& filters, SubscriberGroups& groups,
                SubscriberTable& subscribers) {
    deriveConfigValues(config, filters, groups, subscribers);
    copyToUiSettings(config, ui.settings);
}

}  // namespace

ConfigFileRead readConfigFile(const std::string& name, ConfigRecord& record) {
    DosFile file;
    if (const int opened = file.open(name, OpenMode::Read); opened != IO_OK)
        return {ConfigFileState::NotOpened, opened};
    int64_t size = 0;
    int result = file.size(size);
    ConfigRecordBytes image{};
    if (result == IO_OK && size >= CONFIG_RECORD_SIZE) {
        size_t count = 0;
        result = file.read(image.data(), image.size(), count);
        if (result != IO_OK || count != image.size())
            return {ConfigFileState::RecordUnreadable, result == IO_OK ? IO_DISK_READ_ERROR : result};
        file.close();
        if (!configChecksumValid(image)) return {ConfigFileState::ChecksumWrong, IO_OK};
        record = decodeConfigRecord(image);
        return {ConfigFileState::Read, IO_OK};
    }

    // Written by an older version: its bytes are the start of the record, the rest stays zero.
    size_t count = 0;
    if (result == IO_OK) result = file.read(image.data(), static_cast<size_t>(size), count);
    if (result == IO_OK && count != static_cast<size_t>(size)) result = IO_DISK_READ_ERROR;
    const int closed = file.close();
    if (result == IO_OK) result = closed;
    if (result != IO_OK) return {ConfigFileState::ShortRecordUnreadable, result};
    record = decodeConfigRecord(image);
    const bool checkFirmware = upgradeShortRecord(record, count);
    return {checkFirmware ? ConfigFileState::UpgradedCheckFirmware : ConfigFileState::Upgraded,
            IO_OK};
}

void loadConfiguration(Ui& ui, ConfigState& config, FilterSettings& filters,
                       SubscriberGroups& groups, SubscriberTable& subscribers) {
    ConfigRecord record;
    const ConfigFileRead read = readConfigFile(CONFIG_FILE_NAME, record);
    switch (read.state) {
        case ConfigFileState::NotOpened:
            showDosError(ui, read.result, "Konfig-File RIREZOR.DAT");
            applyConfigDefaults(ui, config, filters, groups, subscribers);
            return;
        case ConfigFileState::RecordUnreadable:
            // A whole record exists but cannot be read: there is nothing sound to go on with.
            showDosError(ui, read.result, CONFIG_FILE_NAME);
            closeUi(ui, EXIT_FATAL);
        case ConfigFileState::ChecksumWrong:
            showMessage(ui, MESSAGE_CHECKSUM_WRONG);
            closeUi(ui, EXIT_FATAL);
        case ConfigFileState::ShortRecordUnreadable:
            showDosError(ui, read.result, CONFIG_FILE_NAME);
            applyConfigDefaults(ui, config, filters, groups, subscribers);
            return;
        case ConfigFileState::UpgradedCheckFirmware:
            config.record = record;
            showMessage(ui, MESSAGE_CHECK_FIRMWARE);
            break;
        case ConfigFileState::Read:
        case ConfigFileState::Upgraded:
            config.record = record;
            break;
    }
    finishLoad(ui, config, filters, groups, subscribers);
}

void applyConfigDefaults(Ui& ui, ConfigState& config, FilterSettings& filters,
                         SubscriberGroups& groups, SubscriberTable& subscribers) {
    config.record = defaultConfigRecord();
    finishLoad(ui, config, filters, groups, subscribers);
    config.configChanged = true;
    config.configMenuPending = true;
    setTextMode(ui, config.record.videoHiRes != 0);
    drawMainFrame(ui, cp437("Gebührenauswertung für EURACOM 18x (") + ui.system.osName + ")",
                  "*.**");
    showFirstCallHelp(ui);
}

void saveConfiguration(Ui& ui, ConfigState& config, const FilterSettings& filters,
                       const SubscriberGroups& groups, const SubscriberTable& subscribers) {
    FileReplacement replacement(CONFIG_FILE_NAME);
    if (!showDosError(ui, replacement.begin(), CONFIG_FILE_NAME)) return;
    collectLiveValues(config, filters, groups, subscribers);
    ConfigRecordBytes image = encodeConfigRecord(config.record);
    config.record.checksum = configChecksum(image);
    image[CHECKSUM_OFFSET] = config.record.checksum;

    int result = replacement.file().write(image.data(), image.size());
    if (result == IO_OK) result = replacement.commit();
    if (!showDosError(ui, result, CONFIG_FILE_NAME)) return;  // the old file stays

    setTextColour(ui.screen, WHITE);
    gotoXY(ui.screen, 1, SAVED_NOTICE_ROW);
    writeCentred(ui, "Konfi-File geschrieben.");
    if (ui.settings.soundOn) beepHigh(ui);
    pause(ui, SAVED_NOTICE_MS);
}

}  // namespace rz
