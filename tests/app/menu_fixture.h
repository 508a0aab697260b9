#pragma once
// A program on the headless backend in a fresh current folder, with the main frame drawn, for
// the tests of the menus of the main screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "charges/charge_entry.h"
#include "charges/filter_bounds.h"
#include "platform/cp437.h"
#include "platform/headless_backend.h"
#include "tests/support/headless_ui.h"
#include "tests/support/temp_folder.h"
#include "ui/mouse_layer.h"
#include "ui/os_detection.h"
#include "ui/ui.h"
#include "ui/window.h"

namespace rz {

inline ChargeEntry entryAt(CallType type, int subscriber, int day, int month, int year, int hour,
                           int minute, int amountHundredths = 0) {
    ChargeEntry e;
    e.callType = type;
    e.subscriber = static_cast<std::uint8_t>(subscriber);
    e.day = static_cast<std::uint8_t>(day);
    e.month = static_cast<std::uint8_t>(month);
    e.year = static_cast<std::uint8_t>(year);
    e.hour = static_cast<std::uint8_t>(hour);
    e.minute = static_cast<std::uint8_t>(minute);
    e.number = "0711" + std::to_string(day * 100 + month);
    e.units = static_cast<std::uint16_t>(amountHundredths / 12);
    e.amountHundredths = static_cast<std::uint32_t>(amountHundredths);
    return e;
}

inline std::string imageOf(const ChargeEntry& e) {
    const ChargeRecordBytes b = encodeChargeEntry(e);
    return std::string(b.begin(), b.end());
}

inline std::string imagesOf(const std::vector<ChargeEntry>& entries) {
    std::string bytes;
    for (const ChargeEntry& e : entries) bytes += imageOf(e);
    return bytes;
}

class MenuTest : public ::testing::Test {
  protected:
    MenuTest() {
        detectOs(ui);
        mouseInit(ui);
        drawMainFrame(ui, "Test", PROGRAM_VERSION);
        computeFilterBounds(program.filters);
    }

    /// Writes the charge file, makes it current and loads it (without messages).
    void loadFile(const std::string& name, const std::string& bytes) {
        folder.write(name, bytes);
        program.store.chargeFileName = name;
        releaseEntries(program.store);
        ASSERT_EQ(loadChargeFile(program.reporter, program.store, program.subscribers, false,
                                 entryStoreHooks(program)),
                  ChargeLoad::Loaded);
        rebuildListView(program);
    }
    void loadEntries(const std::string& name, const std::vector<ChargeEntry>& entries) {
        loadFile(name, imagesOf(entries));
    }

    /// Columns left..right of a screen row, trailing blanks removed.
    std::string area(int row, int left, int right) const {
        std::string text = screenRow(ui, row, left, right);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    /// Scripts a look at the screen before the next key.
    void look(std::function<void()> check) { backend.inspect(std::move(check)); }

    TempFolder folder;
    CurrentFolder inFolder{folder.root()};
    HeadlessBackend backend;
    Program program{backend};
    Ui& ui = program.ui;
};

}  // namespace rz
