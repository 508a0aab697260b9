/*
 * Checks how the configuration is read from RIREZOR.DAT and written back, including damaged,
 * empty, short, long and missing files. Loading fills the record and the live state derived from
 * it (filters, subscribers, colours, port in effect); saving takes the live filters back into the
 * record's byte image. Each test works in its own temporary folder and must script the expected
 * messages before it calls load or save, since those calls wait for the keys.
 */
#include "app/configuration.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "platform/dos_file.h"
#include "tests/support/headless_ui.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

std::string imageText(const ConfigRecordBytes& image) {
    return {image.begin(), image.end()};
}

// The byte image of a record as a valid file holds it.
std::string fileImage(const ConfigRecord& record) {
    // The checksum occupies the last byte, so it can be set only after the other fields are
    // encoded.
    ConfigRecordBytes image = encodeConfigRecord(record);
    image[CONFIG_RECORD_SIZE - 1] = configChecksum(image);
    return imageText(image);
}

ConfigRecord customRecord() {
    ConfigRecord r = defaultConfigRecord();
    r.reserved61[3] = 0x5A;  // reserved bytes are kept as read
    r.filterTransferred = 0;
    r.receivePort = 2;
    r.comIrq = 3;
    r.colourListText = 15;
    r.colourHighlight = 11;
    r.soundOn = 0;
    r.currencySymbol = "EU";
    r.unitCost = encodeReal48(0.23);
    r.subscriberNames[21] = {1, "Chef"};
    r.projects[2].name = "Messe";
    r.firmwareVersion = 1;
    r.baudRate = 4800;
    r.receiveProtocol = PROTOCOL_TEXT;
    return r;
}

class ConfigFileTest : public ::testing::Test {
  protected:
    ConfigLoad load() { return startConfiguration(h.ui, config, filters, groups, subscribers); }
    void save() { saveConfigurationWithNotice(h.ui, config, filters, groups, subscribers); }

    // Message windows show their text and wait; this checks the text and closes them.
    void expectMessage(const std::string& utf8) {
        // The text is captured by value because the callback runs later, inside load or save, when
        // the parameter no longer exists. The check is queued before the return key, so it sees
        // the window still open.
        h.backend.inspect([this, utf8] { EXPECT_TRUE(findOnScreen(h.ui, utf8).found()) << utf8; });
        h.backend.type("\r");
    }

    // The order matters: members are built as declared, and inside needs the root of a finished
    // folder.
    TempFolder folder;
    CurrentFolder inside{folder.root()};
    HeadlessUi h;
    ConfigState config;
    FilterSettings filters;
    SubscriberGroups groups;
    SubscriberTable subscribers;
};

TEST_F(ConfigFileTest, SavedRecordIsItsByteImageWithChecksumAndLoadsAgain) {
    config.record = customRecord();
    // The live values are set to match the record, so that the saved file can be compared with the
    // image of customRecord.
    config.receivePortInEffect = 2;
    config.comIrqInEffect = 3;
    filters.filterTransferred = false;
    subscribers.codes[21] = {true, "Chef"};
    save();

    const std::string file = folder.read("RIREZOR.DAT");
    EXPECT_EQ(file, fileImage(customRecord()));
    // The checksum byte brings the sum of the whole file to a multiple of 256: if the other bytes
    // sum to 0x30 modulo 256, it is 0xD0. The cast is needed because char may be signed.
    EXPECT_EQ(std::accumulate(file.begin(), file.end(), 0u,
                              [](unsigned sum, char c) { return sum + static_cast<uint8_t>(c); }) %
                  256,
              0u);
    EXPECT_EQ(screenRow(h.ui, 3), "                            Konfi-File geschrieben.");
    EXPECT_EQ(h.backend.beeps(), (std::vector<RecordedBeep>{{1750, 100}}));
    EXPECT_EQ(h.backend.elapsedMs(), 500);

    // A second screen and fresh tables make sure that the values come from the file and not from
    // the state that was saved.
    HeadlessUi other;
    ConfigState loaded;
    FilterSettings liveFilters;
    SubscriberGroups liveGroups;
    SubscriberTable liveSubscribers;
    EXPECT_EQ(startConfiguration(other.ui, loaded, liveFilters, liveGroups, liveSubscribers),
              ConfigLoad::Read);
    ConfigRecord expected = customRecord();
    // The loaded record keeps the checksum read from the file, so the expected one takes it from
    // the last byte.
    expected.checksum = static_cast<uint8_t>(file.back());
    EXPECT_EQ(loaded.record, expected);
    EXPECT_FALSE(loaded.configChanged);
    EXPECT_FALSE(loaded.configMenuPending);
    EXPECT_EQ(loaded.receivePortInEffect, 2);
    EXPECT_EQ(loaded.comIrqInEffect, 3);
    EXPECT_FALSE(liveFilters.filterTransferred);
    EXPECT_EQ(liveSubscribers.codes[21].name, "Chef");
    EXPECT_EQ(other.ui.settings.mainTextColour, 15);
    EXPECT_FALSE(other.ui.settings.soundOn);
    EXPECT_EQ(loaded.hotkeyColour, 11);
    EXPECT_EQ(screenText(other.ui), std::string(25, '\n'));  // nothing shown
}

TEST_F(ConfigFileTest, WrongChecksumIsShownAndNotTaken) {
    std::string file = fileImage(customRecord());
    // Changing one byte by 1 shifts the sum by 1 modulo 256, so the stored checksum can no longer
    // match.
    file[1500] = static_cast<char>(file[1500] + 1);
    folder.write("RIREZOR.DAT", file);
    expectMessage("[41] Prüfsumme in der Konfigurationsdatei falsch");
    EXPECT_EQ(load(), ConfigLoad::ChecksumWrong);
    // No events left means that the message did appear and took its key; without it the inspection
    // would never have run.
    EXPECT_EQ(h.backend.pendingEvents(), 0);
    EXPECT_NE(config.record.currencySymbol, "EU");
    EXPECT_EQ(folder.read("RIREZOR.DAT"), file);
}

TEST_F(ConfigFileTest, EmptyFileIsUpgradedWithTheFirmwareHint) {
    folder.write("RIREZOR.DAT", "");
    h.backend.inspect([this] {
        EXPECT_EQ(screenRow(h.ui, 11),
                  "  ║          Achtung: Bitte prüfen Sie in der Konfiguration ob die          ║");
        EXPECT_TRUE(
            findOnScreen(h.ui, "voreingestellte Version zu Ihrer Anlagenversion paßt").found());
    });
    h.backend.type("\r");
    EXPECT_EQ(load(), ConfigLoad::Read);
    EXPECT_EQ(h.backend.pendingEvents(), 0);
    // An upgrade from zero bytes starts from a plain ConfigRecord, not from defaultConfigRecord.
    // That is why the colours are 0 here, while a missing file gives a main text colour of 14.
    ConfigRecord expected;
    upgradeShortRecord(expected, 0);
    EXPECT_EQ(config.record, expected);
    EXPECT_EQ(config.record.firmwareVersion, 2);
    EXPECT_EQ(config.receivePortInEffect, RECEIVE_TSR);
    EXPECT_EQ(config.comIrqInEffect, 0);
    EXPECT_EQ(h.ui.settings.mainTextColour, 0);
    EXPECT_EQ(h.ui.settings.chooserBackgroundColour, 0);
    // An upgraded file counts as read: it is neither marked as changed nor does it lead to the
    // configuration menu, unlike a missing file.
    EXPECT_FALSE(config.configChanged);
    EXPECT_FALSE(config.configMenuPending);
    EXPECT_EQ(config.printerDevice, "LPT");
    EXPECT_EQ(config.pbxDisplayName, "Euracom");
}

TEST_F(ConfigFileTest, FileWithoutTheLastFourFieldsGetsThemWithTheHint) {
    const std::string full = fileImage(customRecord());
    // The cut also removes the checksum in the last byte, yet the load succeeds, so a short file
    // is accepted without one.
    folder.write("RIREZOR.DAT", full.substr(0, 2710));
    expectMessage("voreingestellte Version zu Ihrer Anlagenversion paßt");
    EXPECT_EQ(load(), ConfigLoad::Read);
    EXPECT_EQ(h.backend.pendingEvents(), 0);
    ConfigRecord expected = customRecord();
    // The values 1, 4800 and PROTOCOL_TEXT from customRecord were cut off, so the upgrade's own
    // values must appear in their place.
    expected.firmwareVersion = 2;
    expected.baudRate = 9600;
    expected.receiveProtocol = PROTOCOL_OFF;
    EXPECT_EQ(config.record, expected);
    EXPECT_FALSE(config.configChanged);
}

TEST_F(ConfigFileTest, LongerFileCountsWithItsFirstRecordAndIsSavedWithOne) {
    const std::string record = fileImage(customRecord());
    // The checksum has to be looked up at the record's last byte, not at the end of the file.
    folder.write("RIREZOR.DAT", record + "trailing bytes");
    EXPECT_EQ(load(), ConfigLoad::Read);
    EXPECT_EQ(config.record.currencySymbol, "EU");
    save();
    EXPECT_EQ(folder.read("RIREZOR.DAT"), record);
}

TEST_F(ConfigFileTest, MissingFileGivesTheDefaultsAndTheFirstCallHelp) {
    expectMessage("Konfig-File RIREZOR.DAT");
    h.backend.inspect([this] {
        // The first-call help is shown on a screen of 50 rows.
        EXPECT_EQ(screenRows(h.ui.screen), 50);
        EXPECT_TRUE(
            findOnScreen(h.ui,
                         "Gebührenauswertung für EURACOM 18x (Linux)   Version: *.** von ZELKOW")
                .found());
        EXPECT_TRUE(findOnScreen(h.ui, "Erstaufruf - Hilfe").found());
    });
    h.backend.type("\r");
    h.backend.type("\r");
    EXPECT_EQ(load(), ConfigLoad::Defaults);
    EXPECT_EQ(h.backend.pendingEvents(), 0);
    ConfigRecord expected = defaultConfigRecord();
    EXPECT_EQ(config.record, expected);
    EXPECT_TRUE(config.configChanged);
    EXPECT_TRUE(config.configMenuPending);
    EXPECT_EQ(config.receivePortInEffect, RECEIVE_OFFLINE);
    EXPECT_EQ(config.comIrqInEffect, 9);
    EXPECT_EQ(config.printerDevice, "LPT");
    EXPECT_EQ(h.ui.settings.mainTextColour, 14);
    EXPECT_FALSE(folder.exists("RIREZOR.DAT"));  // created by the first save
}

TEST_F(ConfigFileTest, SaveAfterDefaultsWritesPortNineAndDefaultNames) {
    expectMessage("Konfig-File RIREZOR.DAT");
    h.backend.type("\r");
    h.backend.type("\r");
    EXPECT_EQ(load(), ConfigLoad::Defaults);
    // The defaults pass through the live state on the way back, and the file must still equal
    // their image byte for byte.
    save();
    EXPECT_EQ(folder.read("RIREZOR.DAT"), fileImage(defaultConfigRecord()));
}

TEST_F(ConfigFileTest, SaveTakesTheFiltersInEffect) {
    config.record = defaultConfigRecord();
    config.receivePortInEffect = RECEIVE_OFFLINE;
    config.comIrqInEffect = 9;
    // Only the live filters change; the record still holds its defaults, so the bytes below can
    // come only from the filters.
    filters.filterOutgoing = false;
    filters.fromDateActive = true;
    filters.fromDay = 1;
    filters.fromMonth = 12;
    filters.fromYear = 98;
    save();
    const std::string file = folder.read("RIREZOR.DAT");
    // The 0 is the switched-off outgoing filter, and the last three bytes are day 1, month 12
    // (0x0C) and year 98 (0x62). The explicit length is needed because the text starts with a zero
    // byte.
    EXPECT_EQ(file.substr(3, 7), std::string("\0\1\1\1\1\x0C\x62", 7));
}

TEST_F(ConfigFileTest, FailedSaveLeavesTheOldFile) {
    const std::string old = fileImage(customRecord());
    folder.write("RIREZOR.DAT", old);
    // An assertion, because without the read-only mark the save would succeed and the test would
    // prove nothing.
    ASSERT_EQ(setReadOnly("RIREZOR.DAT", true), IO_OK);
    config.record = defaultConfigRecord();
    expectMessage("RIREZOR.DAT");
    save();
    EXPECT_EQ(h.backend.pendingEvents(), 0);
    EXPECT_EQ(folder.read("RIREZOR.DAT"), old);
    EXPECT_FALSE(findOnScreen(h.ui, "Konfi-File geschrieben.").found());
    EXPECT_EQ(findFiles("*").size(), 1u);  // no temporary file left
}

}  // namespace
}  // namespace rz
