#pragma once
// A folder of its own for every intake test, a headless screen, and a chooser that answers as
// the file chooser does when one file matches (the first of several unless told otherwise).

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "acquisition/log_intake.h"
#include "charges/charge_entry.h"
#include "charges/entry_store.h"
#include "platform/dos_file.h"
#include "tests/support/headless_ui.h"
#include "ui/ui_reporter.h"
#include "tests/support/temp_folder.h"

namespace rz {

inline ChargeEntry entry(const std::string& number) {
    ChargeEntry e;
    e.callType = CallType::Outgoing;
    e.subscriber = 21;
    e.minute = 5;
    e.hour = 14;
    e.day = 3;
    e.month = 2;
    e.year = 97;
    e.number = "0301234" + number;
    e.units = 12;
    e.amountHundredths = 145;
    return e;
}

inline std::string records(const std::vector<ChargeEntry>& entries) {
    std::string bytes;
    for (const ChargeEntry& e : entries) {
        const ChargeRecordBytes image = encodeChargeEntry(e);
        bytes.append(image.begin(), image.end());
    }
    return bytes;
}

class IntakeTest : public ::testing::Test {
  protected:
    FileChooser chooser() {
        return [this](std::string_view mask, std::uint8_t attributes) -> std::string {
            EXPECT_EQ(attributes, 0x20);
            asked.emplace_back(mask);
            const auto answer = chooserAnswers.find(std::string(mask));
            if (answer != chooserAnswers.end()) return answer->second;
            const std::vector<FoundFile> found = findFiles(std::string(mask));
            return found.empty() ? std::string() : found.front().name;
        };
    }

    TempFolder folder;
    CurrentFolder inside{folder.root()};
    HeadlessUi h;
    UiReporter reporter{h.ui};
    LogIntakeState intake;
    EntryStore store;
    std::vector<std::string> asked;                     // masks the chooser was asked for
    std::map<std::string, std::string> chooserAnswers;  // by mask, instead of the search
};

}  // namespace rz
