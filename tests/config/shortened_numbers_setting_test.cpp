// "Rufnummern kürzen um n Ziffern": its byte in "RIREZOR.DAT" and its item on page 2 of the
// configuration menu.

#include <gtest/gtest.h>

#include <string>

#include "config/config_file.h"
#include "config/config_menu.h"
#include "config/config_record.h"
#include "tests/support/headless_ui.h"
#include "tests/support/recording_reporter.h"
#include "tests/support/temp_folder.h"
#include "ui/window.h"

namespace rz {
namespace {

constexpr std::size_t SHORTEN_OFFSET = 60;

TEST(ShortenDigitsInTheFile, SavedAsByte60WithTheChecksumAndReadBack) {
    TempFolder folder;
    CurrentFolder inside(folder.root());
    RecordingReporter reporter;
    ConfigState config;
    FilterSettings filters;
    SubscriberGroups groups;
    SubscriberTable subscribers;
    applyConfigDefaults(config, filters, groups, subscribers);
    ASSERT_TRUE(saveConfiguration(reporter, config, filters, groups, subscribers));
    const std::string off = folder.read("RIREZOR.DAT");
    config.record.shortenDigits = 3;
    ASSERT_TRUE(saveConfiguration(reporter, config, filters, groups, subscribers));
    const std::string three = folder.read("RIREZOR.DAT");

    ASSERT_EQ(three.size(), static_cast<size_t>(CONFIG_RECORD_SIZE));
    EXPECT_EQ(off[SHORTEN_OFFSET], '\0');
    EXPECT_EQ(three[SHORTEN_OFFSET], '\3');
    // Only the byte and the checksum differ, and the checksum still makes the sum 0.
    for (size_t i = 0; i < off.size(); ++i) {
        if (i == SHORTEN_OFFSET || i == CONFIG_RECORD_SIZE - 1u) continue;
        ASSERT_EQ(off[i], three[i]) << i;
    }
    EXPECT_EQ(static_cast<uint8_t>(three.back()), static_cast<uint8_t>(off.back() - 3));
    EXPECT_EQ(three.substr(SHORTEN_OFFSET + 1, 20), std::string(20, '\0'));  // still reserved

    ConfigState loaded;
    EXPECT_EQ(loadConfiguration(reporter, loaded, filters, groups, subscribers), ConfigLoad::Read);
    EXPECT_EQ(loaded.record.shortenDigits, 3);
    EXPECT_TRUE(reporter.reports.empty());
}

TEST(ShortenDigitsInTheFile, OnlyZeroToNineAreASetting) {
    const struct {
        uint8_t byte;
        int digits;
    } cases[] = {{0, 0}, {1, 1}, {3, 3}, {9, 9}, {10, 0}, {0xFF, 0}};
    for (const auto& c : cases) {
        ConfigRecordBytes image = encodeConfigRecord(defaultConfigRecord());
        image[SHORTEN_OFFSET] = c.byte;
        EXPECT_EQ(decodeConfigRecord(image).shortenDigits, c.digits) << int{c.byte};
    }
}

TEST(ShortenDigitsInTheFile, AShorterFileOfAnOlderVersionShowsWholeNumbers) {
    for (const size_t n : {size_t{0}, size_t{61}, size_t{2711}, size_t{2714}}) {
        ConfigRecordBytes image{};
        image[SHORTEN_OFFSET] = 3;  // what an older version may have left in its reserved byte
        ConfigRecord record = decodeConfigRecord(image);
        upgradeShortRecord(record, n);
        EXPECT_EQ(record.shortenDigits, 0) << n;
    }
}

// The menu over the default configuration with the setting at digits; window line n is screen
// row n + 3, its text columns 14..66.
struct ShortenItem {
    HeadlessUi h;
    ConfigState config;
    FilterSettings filters;
    SubscriberGroups groups;
    SubscriberTable subscribers;
    ConfigMenuContext context{config, filters, groups, subscribers, 4, {}};

    explicit ShortenItem(int digits) {
        config.record = defaultConfigRecord();
        config.record.shortenDigits = static_cast<uint8_t>(digits);
        deriveConfigValues(config, filters, groups, subscribers);
    }
    std::string itemRow() const { return screenRow(h.ui, 15 + 3, 14, 66); }
    // Runs the menu; the script must end with the Enter that leaves it.
    void run() {
        openConfigurationMenu(h.ui, context);
        EXPECT_EQ(h.backend.pendingEvents(), 0) << "the menu left before the script ended";
        EXPECT_EQ(windowDepth(h.ui), 0);
    }
};

TEST(ShortenItem, PageTwoShowsItAndKAsksForTheDigits) {
    ShortenItem f(0);
    std::string pageOne, before, input, after;
    f.h.backend.inspect([&] { pageOne = f.itemRow(); });
    f.h.backend.type("+");
    f.h.backend.inspect([&] { before = f.itemRow(); });
    f.h.backend.type("k");
    f.h.backend.inspect([&] { input = screenText(f.h.ui, 6, 11); });
    f.h.backend.type("\b3\r");
    f.h.backend.inspect([&] { after = f.itemRow(); });
    f.h.backend.type("\r");
    f.run();

    EXPECT_EQ(pageOne, padded("", 53));
    EXPECT_EQ(before, padded("    [K] - Rufnummern kürzen um n Ziffern : 0", 53));
    const std::string side = "       ║";
    EXPECT_EQ(input, side + " (Hilfe mit F1)                                     [Einfügen] ║\n" +
                         side + padded("", 63) + "║\n" + side +
                         padded(" Rufnummern kürzen um n Ziffern (0 = aus, 1 bis 9)", 63) + "║\n" +
                         side + padded("", 63) + "║\n" + side + padded(" 0", 63) + "║\n" +
                         side + padded("", 63) + "║\n");
    EXPECT_EQ(after, padded("    [K] - Rufnummern kürzen um n Ziffern : 3", 53));
    EXPECT_EQ(f.config.record.shortenDigits, 3);
    EXPECT_TRUE(f.config.configChanged);
}

// A wrong answer says so and keeps the setting: a slip must not put whole numbers on the bills.
TEST(ShortenItem, WrongAnswersShowMessageOneAndKeepTheSetting) {
    const struct {
        const char* typed;  // replaces the proposal "3"
        int digits;
        bool wrong;
    } cases[] = {
        {"0", 0, false}, {"9", 9, false}, {" 5 ", 5, false}, {"10", 3, true},
        {"x", 3, true},  {"-1", 3, true}, {"", 3, true},     {"3a", 3, true},
    };
    for (const auto& c : cases) {
        ShortenItem f(3);
        f.h.backend.type(std::string("+k\b") + c.typed + "\r");
        std::string screen;
        if (c.wrong) {
            f.h.backend.inspect([&] { screen = screenText(f.h.ui); });
            f.h.backend.type(" ");  // closes the message
        }
        f.h.backend.type("\r");
        f.run();
        EXPECT_EQ(f.config.record.shortenDigits, c.digits) << c.typed;
        EXPECT_EQ(screen.find("[1] Falsche Eingabe.") != std::string::npos, c.wrong) << c.typed;
    }
}

}  // namespace
}  // namespace rz
