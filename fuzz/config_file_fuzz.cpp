// links: rz_config
// "RIREZOR.DAT" from outside: the record decoder and the load of the file with its checksum
// test, the upgrade of short files and the values derived from the record.
//
// Input: one byte of settings, then the bytes of the file.
//   bit 0: the checksum byte of a full-length file is made right, so that the load goes on
//          past the checksum test

#include <algorithm>
#include <cstdint>
#include <vector>

#include "config/config_file.h"
#include "config/config_record.h"
#include "config/config_state.h"
#include "fuzz/fuzz_support.h"
#include "ui/ui_reporter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rz;
    if (size == 0) return 0;
    std::vector<uint8_t> file(data + 1, data + size);
    if ((data[0] & 0x01) && file.size() >= CONFIG_RECORD_SIZE) {
        ConfigRecordBytes image;
        std::copy_n(file.begin(), CONFIG_RECORD_SIZE, image.begin());
        file[CONFIG_RECORD_SIZE - 1] = configChecksum(image);
    }

    // The record of any image survives being written and read again.
    ConfigRecordBytes image{};
    std::copy_n(file.begin(), std::min<size_t>(file.size(), CONFIG_RECORD_SIZE), image.begin());
    const ConfigRecord decoded = decodeConfigRecord(image);
    fuzz::require(decodeConfigRecord(encodeConfigRecord(decoded)) == decoded,
                  "a decoded record is encoded as it was read");
    costSettingsFromConfig(decoded);

    fuzz::enterEmptyFolder();
    fuzz::writeFile(CONFIG_FILE_NAME, file.data(), file.size());
    fuzz::FuzzUi f(8);
    ConfigState config;
    FilterSettings filters;
    SubscriberGroups groups;
    SubscriberTable subscribers;
    bool loaded = false;
    fuzz::runHeadless([&] {
        UiReporter reporter(f.ui);
        const ConfigLoad result = loadConfiguration(reporter, config, filters, groups, subscribers);
        loaded = result == ConfigLoad::Read || result == ConfigLoad::Defaults;
    });
    if (loaded) {
        // What a save would write reads back as the same record.
        collectLiveValues(config, filters, groups, subscribers);
        const ConfigRecordBytes saved = encodeConfigRecord(config.record);
        ConfigRecord again = decodeConfigRecord(saved);
        again.checksum = config.record.checksum;
        fuzz::require(again == config.record, "the live values are saved as they are");
        costSettingsFromConfig(config.record);
    }
    return 0;
}
