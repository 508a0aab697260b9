/*
 * Loads and saves the configuration file in a temporary current folder and checks the result, the
 * reports and what lands in memory or on disk. validFile builds a correct file image, which the
 * tests use as it is, damage or protect against writing. The reporter collects its messages as
 * text, so no screen is needed.
 */
#include "config/config_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos_file.h"
#include "tests/support/recording_reporter.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

std::string validFile(ConfigRecord record) {
    ConfigRecordBytes image = encodeConfigRecord(record);
    // The checksum goes into the last byte once the record is encoded. A later change to the bytes
    // makes it wrong, which the damaged case relies on.
    image[CONFIG_RECORD_SIZE - 1] = configChecksum(image);
    return {image.begin(), image.end()};
}

TEST(ConfigFile, EveryLoadReportsWhatItFoundAndSaysWhatItTook) {
    ConfigRecord euro = defaultConfigRecord();
    euro.currencySymbol = "EU";
    std::string damaged = validFile(euro);
    damaged[1500] = static_cast<char>(damaged[1500] + 1);
    const struct {
        const char* what;
        const char* file;  // nullptr: no file
        std::string bytes;
        ConfigLoad result;
        std::vector<std::string> reports;
        const char* currency;
        bool changed;
    } cases[] = {
        {"a valid file", "RIREZOR.DAT", validFile(euro), ConfigLoad::Read, {}, "EU", false},
        {"no file", nullptr, "", ConfigLoad::Defaults,
         {"dosError 2 Konfig-File RIREZOR.DAT"}, "\xD5 ", true},  // a new one: the euro
        {"an empty file", "RIREZOR.DAT", "", ConfigLoad::Read, {"message 401"}, "DM", false},
        {"a wrong checksum", "RIREZOR.DAT", damaged, ConfigLoad::ChecksumWrong, {"message 301"},
         "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        // The loader looks for the file in the current folder, so each case gets its own. Declared
        // after folder, this object is destroyed before it.
        CurrentFolder inside(folder.root());
        if (c.file) folder.write(c.file, c.bytes);
        RecordingReporter reporter;
        ConfigState config;
        FilterSettings filters;
        SubscriberGroups groups;
        SubscriberTable subscribers;
        EXPECT_EQ(loadConfiguration(reporter, config, filters, groups, subscribers), c.result);
        EXPECT_EQ(reporter.reports, c.reports);
        EXPECT_EQ(config.record.currencySymbol, c.currency);
        EXPECT_EQ(config.configChanged, c.changed);
        EXPECT_EQ(config.configMenuPending, c.changed);
    }
}

TEST(ConfigFile, AFailedSaveIsReportedAndKeepsTheOldFile) {
    TempFolder folder;
    CurrentFolder inside(folder.root());
    const std::string old = validFile(defaultConfigRecord());
    folder.write("RIREZOR.DAT", old);
    // Asserted, because without the write protection the save could succeed and the checks below
    // would mean nothing.
    ASSERT_EQ(setReadOnly("RIREZOR.DAT", true), IO_OK);
    RecordingReporter reporter;
    ConfigState config;
    config.record = defaultConfigRecord();
    // Differs from the stored record, so an overwritten file would not equal old.
    config.record.currencySymbol = "EU";
    EXPECT_FALSE(saveConfiguration(reporter, config, {}, {}, {}));
    ASSERT_EQ(reporter.reports.size(), 1u);
    // rfind from position 0 tests the beginning alone; the error number that follows is left open.
    EXPECT_EQ(reporter.reports[0].rfind("dosError ", 0), 0u) << reporter.reports[0];
    EXPECT_EQ(folder.read("RIREZOR.DAT"), old);
}

}  // namespace
}  // namespace rz
