/*
 * Checks the text, date and key helpers along with the time slice. The pure functions get fixed
 * values, while the others run on a HeadlessUi whose scripted events and simulated clock replace
 * real input and waiting. A key wait pulls events from the script as it goes, so what remains
 * pending shows how far it read, and elapsedMs shows how long it took.
 */
#include "ui/system_services.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "tests/support/headless_ui.h"
#include "ui/key_codes.h"

namespace rz {
namespace {

// Time parts left out mean midnight.
DateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    DateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

TEST(SystemServices, UpperCaseGerman) {
    // ß and é stay as they are, unlike ä, ö and ü. Both sides go through cp437 because the source
    // text is UTF-8 and the function expects code-page bytes.
    EXPECT_EQ(upperCaseGerman(cp437("abc xyz äöü ÄÖÜ ß é 1?")), cp437("ABC XYZ ÄÖÜ ÄÖÜ ß é 1?"));
    // Longer input is cut to 255 characters.
    EXPECT_EQ(upperCaseGerman(std::string(300, 'a')), std::string(255, 'A'));
}

// January 1 gives 86400 rather than 0. For February 29, 2024 the days are 31 + 29 = 60, to which
// the time of day is added.
TEST(SystemServices, SecondsOfYearCountsTheFirstDayAsWhole) {
    constexpr uint32_t DAY = 86400;
    struct Case {
        DateTime t;
        uint32_t seconds;
    };
    for (const Case c : {
             Case{at(2000, 1, 1), DAY},
             // January and February count 60 days when year mod 4 = 0, else 59; then the day.
             Case{at(2024, 3, 1), (60 + 1) * DAY},
             Case{at(2023, 3, 1), (59 + 1) * DAY},
             Case{at(2100, 3, 1), (60 + 1) * DAY},  // the rule is year mod 4 alone
             Case{at(2023, 12, 31, 23, 59, 59), 365 * DAY + 86399},
             Case{at(2024, 2, 29, 12, 34, 56), 60 * DAY + (12 * 60 + 34) * 60 + 56},
         }) {
        EXPECT_EQ(secondsOfYear(c.t), c.seconds) << c.t.year << "-" << c.t.month << "-" << c.t.day;
    }
}

TEST(SystemServices, TextFunctions) {
    EXPECT_EQ(todayText(at(2024, 3, 5)), "05.03.2024");
    EXPECT_EQ(todayText(at(1999, 12, 31)), "31.12.1999");
    EXPECT_EQ(intText(7, 3), "  7");
    EXPECT_EQ(intText(7, 0), "7");
    EXPECT_EQ(intText(12345, 3), "12345");
    // Just the low 16 bits count, so 65541 prints as 5.
    EXPECT_EQ(intText(65536 + 5, 0), "5");
    EXPECT_EQ(intText(25, 0), "25");
    // hexByte keeps the low two digits and hexWord the low four; shorter values are padded with
    // zeros.
    EXPECT_EQ(hexByte(0x1AB), "AB");
    EXPECT_EQ(hexByte(5), "05");
    EXPECT_EQ(hexWord(0xAB), "00AB");
    EXPECT_EQ(hexWord(0x12F45), "2F45");
    EXPECT_EQ(removeBlanks(" 0 89 / 12 "), "089/12");
}

TEST(SystemServices, TodayComesFromTheClock) {
    HeadlessUi h;
    h.backend.setStartTime(at(2024, 3, 5, 23, 59, 59));
    EXPECT_EQ(todayText(h.ui), "05.03.2024");
    h.backend.sleepMs(1000);
    EXPECT_EQ(todayText(h.ui), "06.03.2024");
}

TEST(SystemServices, WaitForKeyIgnoresKeysTypedBeforeAndConsumesTheOneThatEndsIt) {
    HeadlessUi h;
    injectKey(h.ui.keyboard, 0x1E61);  // typed before the call
    h.backend.idle(3000);
    h.backend.type("b");
    h.backend.type("c");
    // Discards the injected key, sits through the 3000 ms and ends on "b".
    waitForKey(h.ui, 0);
    EXPECT_FALSE(keyPressed(h.ui));
    EXPECT_EQ(h.backend.pendingEvents(), 1);  // "c" is still to come
    EXPECT_GE(h.backend.elapsedMs(), 3000);
}

TEST(SystemServices, WaitForKeyEndsOnAClick) {
    HeadlessUi h;
    h.backend.leftClick(10, 10);
    waitForKey(h.ui, 0);
    EXPECT_FALSE(keyPressed(h.ui));  // the injected Enter is consumed
}

// The second start lets the year end ten seconds into the 15-second wait, where a count of seconds
// in the year falls from 31622399 to 86400, so a plain difference would go wrong.
TEST(SystemServices, WaitForKeyTimesOutAlsoAcrossTheTurnOfTheYear) {
    for (const DateTime start : {at(2024, 6, 1, 12), at(2023, 12, 31, 23, 59, 50)}) {
        HeadlessUi h;
        h.backend.setStartTime(start);
        h.backend.idle(60000);
        waitForKey(h.ui, 15);
        EXPECT_GE(h.backend.elapsedMs(), 14000) << start.year;
        EXPECT_LE(h.backend.elapsedMs(), 16000) << start.year;
    }
}

TEST(SystemServices, ReadKeyWaitsAndDeliversExtendedKeysAsZeroAndScanCode) {
    HeadlessUi h;
    h.backend.idle(500);
    h.backend.extendedKey(SCAN_F1);
    h.backend.type("ä");
    EXPECT_EQ(readKey(h.ui), 0);
    EXPECT_EQ(readKey(h.ui), SCAN_F1);
    // The script takes UTF-8 text, but the key arrives as one code-page byte.
    EXPECT_EQ(readKey(h.ui), 0x84);
    // With the script used up, readKey throws instead of waiting for ever.
    EXPECT_THROW(readKey(h.ui), ScriptRunDry);
}

TEST(SystemServices, TonesShiftStateAndHost) {
    HeadlessUi h;
    beepHigh(h.ui);
    beepLow(h.ui);
    EXPECT_EQ(h.backend.beeps(), (std::vector<RecordedBeep>{{1750, 100}, {250, 100}}));
    h.backend.leftClick(3, 4, SHIFT_LEFT | SHIFT_CTRL);
    // Polls the click, and with it the shift keys held at the time.
    releaseTimeSlice(h.ui);
    EXPECT_EQ(shiftState(h.ui), SHIFT_LEFT | SHIFT_CTRL);
    EXPECT_EQ(h.ui.system.osKind, OS_MSDOS);
    EXPECT_EQ(h.ui.system.osName, "Linux");
}

TEST(SystemServices, ReleaseTimeSlicePresentsTheScreen) {
    HeadlessUi h;
    writeText(h.ui.screen, "sichtbar");
    h.backend.idle(100);
    releaseTimeSlice(h.ui);
    // A count of 1 also shows that writeText alone presents nothing.
    EXPECT_EQ(h.backend.presentCount(), 1);
    EXPECT_EQ(h.backend.presented().at(1, 1).character, 's');
    EXPECT_EQ(h.backend.elapsedMs(), TIME_SLICE_MS);
}

}  // namespace
}  // namespace rz
