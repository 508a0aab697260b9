/*
 * Checks the traffic between the stored record and the values the program works with.
 * deriveConfigValues spreads a loaded record over filters, groups, subscribers and the derived
 * fields of ConfigState, and collectLiveValues takes the live values back into the record, so a
 * save has to collect first. The remaining tests cover copies in one direction: colours, animation
 * and sound for the user interface, and decoded amounts for the cost calculation.
 */
#include "config/config_state.h"

#include <gtest/gtest.h>

namespace rz {
namespace {

// The three live tables that are passed beside ConfigState in both directions.
struct Live {
    FilterSettings filters;
    SubscriberGroups groups;
    SubscriberTable subscribers;
};

// Fills only the record. The derived members of ConfigState are not set until a test calls
// deriveConfigValues.
ConfigState loadedState() {
    ConfigState config;
    config.record = defaultConfigRecord();
    ConfigRecord& r = config.record;
    r.filterIncoming = 0;
    r.fromDateActive = 1;
    r.fromDay = 3;
    r.fromMonth = 2;
    r.fromYear = 97;
    r.subscriberFilter = 2;
    r.groupMembers[1] = {21, 105, 0, 0, 0, 0, 0, 0};
    r.receivePort = 2;
    r.comIrq = 3;
    r.printerPort = 3;
    r.pbxModel = PBX_INTEGRAL;
    r.subscriberNames[21] = {1, "Chef"};
    return config;
}

TEST(ConfigState, DerivedValuesComeFromTheRecord) {
    ConfigState config = loadedState();
    Live live;
    // Switched on beforehand, so the test fails if derivation merely leaves them alone instead of
    // writing the record's zeros.
    live.filters.toDateActive = live.filters.fromTimeActive = live.filters.toTimeActive = true;
    live.filters.filterMemory = false;
    deriveConfigValues(config, live.filters, live.groups, live.subscribers);

    EXPECT_TRUE(live.filters.filterOutgoing);
    EXPECT_FALSE(live.filters.filterIncoming);
    EXPECT_TRUE(live.filters.fromDateActive);
    EXPECT_EQ(live.filters.fromDay, 3);
    EXPECT_EQ(live.filters.fromMonth, 2);
    EXPECT_EQ(live.filters.fromYear, 97);
    // The two-digit year 97 counts as 1997, and the key is (23964 + 2) * 31 + 3 = 742949. With 12
    // months and 31 days as factors, later dates get larger keys: 31 January comes just before 1
    // February.
    EXPECT_EQ(live.filters.fromDateKey, ((1997 * 12) + 2) * 31 + 3);
    EXPECT_FALSE(live.filters.toDateActive || live.filters.fromTimeActive ||
                 live.filters.toTimeActive);
    EXPECT_FALSE(live.filters.filterMemory);  // not stored: left as it is
    EXPECT_EQ(live.filters.subscriberFilter, 2);
    EXPECT_EQ(live.groups.members[1][1], 105);
    EXPECT_EQ(config.receivePortInEffect, 2);
    EXPECT_EQ(config.comIrqInEffect, 3);
    EXPECT_EQ(config.printerDevice, "RIREZOR.PRN");
    EXPECT_EQ(config.pbxDisplayName, "Integral");
    EXPECT_TRUE(live.subscribers.codes[21].known);
    EXPECT_EQ(live.subscribers.codes[21].name, "Chef");
    EXPECT_EQ(live.subscribers.codes[42].name, " 42");
    EXPECT_EQ(live.subscribers.codes[103].name, "P03");  // codes 100..255 keep their state
}

TEST(ConfigState, NamesOfPbxModelsAndPrinterDevices) {
    EXPECT_EQ(pbxDisplayName(PBX_EURACOM), "Euracom");
    EXPECT_EQ(pbxDisplayName(PBX_MAXIMA), "Maxima");
    EXPECT_EQ(pbxDisplayName(PBX_INTEGRAL), "Integral");
    EXPECT_EQ(pbxDisplayName(PBX_ISDN_200X), "ISDN 200x");
    // Ports 1 and 2 share one device name; 3 stands for printing into a file.
    EXPECT_EQ(printerDeviceName(1), "LPT");
    EXPECT_EQ(printerDeviceName(2), "LPT");
    EXPECT_EQ(printerDeviceName(3), "RIREZOR.PRN");
}

TEST(ConfigState, UnknownPbxModelIsResetToEuracom) {
    ConfigState config = loadedState();
    // The reset is written into the record itself, not just into the display name, so the next
    // save stores a known model.
    config.record.pbxModel = 7;
    Live live;
    deriveConfigValues(config, live.filters, live.groups, live.subscribers);
    EXPECT_EQ(config.record.pbxModel, PBX_EURACOM);
    EXPECT_EQ(config.pbxDisplayName, "Euracom");
}

TEST(ConfigState, LiveValuesGoBackIntoTheRecord) {
    ConfigState config = loadedState();
    Live live;
    deriveConfigValues(config, live.filters, live.groups, live.subscribers);
    live.filters.filterOutgoing = false;
    live.filters.fromDateActive = false;
    live.filters.fromDay = 9;
    live.filters.subscriberFilter = 33;
    live.groups.members[2][0] = 44;
    live.subscribers.codes[55] = {true, "Lager"};
    config.receivePortInEffect = 1;
    config.comIrqInEffect = 4;
    // Collecting must replace this 3 with the port in effect, 1, or an unapplied choice would be
    // saved.
    config.record.receivePort = 3;  // chosen in the menu but not applied

    collectLiveValues(config, live.filters, live.groups, live.subscribers);
    const ConfigRecord& r = config.record;
    EXPECT_EQ(r.filterOutgoing, 0);
    EXPECT_EQ(r.filterIncoming, 0);
    EXPECT_EQ(r.fromDateActive, 0);
    EXPECT_EQ(r.fromDay, 9);
    EXPECT_EQ(r.subscriberFilter, 33);
    EXPECT_EQ(r.groupMembers[2][0], 44);
    // Group 1 was not edited, so its members must pass through deriving and collecting unchanged.
    EXPECT_EQ(r.groupMembers[1][0], 21);
    EXPECT_EQ(r.subscriberNames[55], (ConfigSubscriber{1, "Lager"}));
    EXPECT_EQ(r.receivePort, 1);
    EXPECT_EQ(r.comIrq, 4);
}

TEST(ConfigState, WorkingCopiesOfColoursAnimationAndSound) {
    ConfigState config;
    config.record = defaultConfigRecord();
    config.record.colourListText = 7;
    config.record.colourListBackground = 0;
    config.record.colourHighlight = 10;
    config.record.colourChooserText = 15;
    config.record.colourChooserBackground = 4;
    config.record.cpuFast = 0;
    config.record.soundOn = 0;
    UiSettings settings;
    copyToUiSettings(config, settings);
    EXPECT_EQ(settings.mainTextColour, 7);
    EXPECT_EQ(settings.mainBackgroundColour, 0);
    EXPECT_EQ(settings.chooserTextColour, 15);
    EXPECT_EQ(settings.chooserBackgroundColour, 4);
    EXPECT_EQ(settings.windowAnimation, 0);
    EXPECT_FALSE(settings.soundOn);
    // The highlight colour is the exception: it goes to ConfigState, not to UiSettings, which is
    // why the function needs a config it can modify.
    EXPECT_EQ(config.hotkeyColour, 10);
}

TEST(ConfigState, CostSettingsAreDecodedFromTheRecord) {
    ConfigRecord record = defaultConfigRecord();
    record.unitCost = encodeReal48(0.23);
    record.currencySymbol = "EU";
    // Project rates move up by one place: projects[4] is project 5 and lands in projectRates[5].
    record.projects[4].rate = encodeReal48(0.2);
    record.speedDialProject[17] = 5;
    record.subscriberFactors[21] = encodeReal48(0.5);
    const CostSettings costs = costSettingsFromConfig(record);
    // 0.23 has no exact binary form and Real48 keeps fewer mantissa bits than double, so the
    // expectation goes through the same encoding. 0.5 below is exact and can be compared directly.
    EXPECT_EQ(costs.unitCost, decodeReal48(encodeReal48(0.23)));
    EXPECT_EQ(costs.currencySymbol, "EU");
    EXPECT_EQ(costs.projectRates[5], decodeReal48(encodeReal48(0.2)));
    EXPECT_EQ(costs.projectRates[1], decodeReal48(encodeReal48(NEW_UNIT_COST)));
    EXPECT_EQ(costs.speedDialProject[17], 5);
    EXPECT_EQ(costs.subscriberFactors[21], 0.5);
    EXPECT_EQ(costs.subscriberFactors[99], 1.0);
}

}  // namespace
}  // namespace rz
