// The log files of the converter are read back by rirezor's own charge-file reader and taken in
// by its log intake.

#include <gtest/gtest.h>

#include "acquisition/ui_waiter.h"
#include "acquisition/log_intake.h"
#include "ui/ui_reporter.h"
#include "charges/charge_file.h"
#include "charges/entry_store.h"
#include "tests/konvert/konvert_run.h"
#include "tests/konvert/mem_tool_fixture.h"
#include "tests/support/headless_ui.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

// The tool's records carry month and day but no year, so the year follows from today's date. On 5
// January 2026 a call of 31 December must belong to 2025 and one of 2 January to 2026, stored as
// 125 and 126, counted from 1900.
TEST(KonvertLogFile, IsReadBackByTheChargeFileReader) {
    ToolCall december;
    december.amountHundredths = 0x0F4240;  // 10000.00
    december.seconds = 3725;
    december.subscriberBcd = 0x21;
    december.month = 12;
    december.day = 31;
    december.hour = 23;
    december.minute = 59;
    ToolCall january;
    january.amountHundredths = 12;
    january.seconds = 59;
    january.subscriberBcd = 0x10;
    january.month = 1;
    january.day = 2;
    january.hour = 0;
    january.minute = 1;
    // Sixteen digits in BCD, two per byte. The entry expected below keeps the first fifteen, so
    // the closing 3 is dropped.
    january.number = {0x08, 0x91, 0x23, 0x45, 0x67, 0x89, 0x01, 0x23};

    TempFolder dir;
    dir.write("MAI.GEB", toolFile({toolRecord(december), toolRecord(january)}));
    DateTime today;
    today.year = 2026;
    today.month = 1;
    today.day = 5;
    KonvertRun run(false, today);
    ASSERT_EQ(run({dir.path("mai")}), 0);

    std::vector<ChargeEntry> entries;
    ASSERT_EQ(readChargeFile(dir.path("MAI.LOG"), entries), IO_OK);
    ChargeEntry first;
    first.callType = CallType::Memory;
    first.subscriber = 21;
    first.minute = 59;
    first.hour = 23;
    first.day = 31;
    first.month = 12;
    first.year = 125;
    // 3725 seconds = 1 * 3600 + 2 * 60 + 5.
    first.durationHours = 1;
    first.durationMinutes = 2;
    first.durationSeconds = 5;
    // The December call sets no number, so this is the default one of ToolCall.
    first.number = "0123";
    first.amountHundredths = 1000000;
    ChargeEntry second;
    second.callType = CallType::Memory;
    second.subscriber = 10;
    second.minute = 1;
    second.day = 2;
    second.month = 1;
    second.year = 126;
    second.durationSeconds = 59;
    second.number = "089123456789012";
    second.amountHundredths = 12;
    EXPECT_EQ(entries, (std::vector<ChargeEntry>{first, second}));
    // Byte for byte what rirezor itself writes for these entries.
    const auto a = encodeChargeEntry(first), b = encodeChargeEntry(second);
    EXPECT_EQ(dir.read("MAI.LOG"),
              std::string(a.begin(), a.end()) + std::string(b.begin(), b.end()));
}

TEST(KonvertLogFile, IsTakenIntoTheChargeFileByTheLogIntake) {
    TempFolder dir;
    // The test works with bare names from here on, so the current folder has to be the test's own
    // before the converter and the intake run.
    CurrentFolder inside(dir.root());
    dir.write("mai.geb", toolFile({toolRecord(ToolCall{}), toolRecord(ToolCall{})}));
    // The charge file starts empty, so after the intake it must equal the converted log byte for
    // byte.
    dir.write("A.GEB", "");
    KonvertRun run;
    ASSERT_EQ(run({"mai"}), 0);
    // Read before the intake, which removes the log file once its entries are taken.
    const std::string converted = dir.read("MAI.LOG");
    ASSERT_EQ(converted.size(), 2 * LOG_RECORD_SIZE);

    HeadlessUi h;
    LogIntakeState intake;
    EntryStore store;
    store.chargeFileName = "A.GEB";
    // The log is passed by name, so asking for a choice would be an error; the chooser reports a
    // failure if it is called.
    const FileChooser noChoice = [](std::string_view, std::uint8_t) {
        ADD_FAILURE() << "the log file is named";
        return std::string();
    };
    UiReporter reporter(h.ui);
    UiWaiter waiter(h.ui);
    ASSERT_EQ(importLogFile(reporter, waiter, intake, store, false, noChoice, "MAI.LOG"),
              IntakeResult::Taken);
    EXPECT_EQ(dir.read("A.GEB"), converted);
    EXPECT_FALSE(dir.exists("MAI.LOG"));
    EXPECT_EQ(store.newCount, 2);
}

}  // namespace
}  // namespace rz
