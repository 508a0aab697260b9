#pragma once
// A folder of its own, a headless screen and the link to a simulated memory extension, for
// the tests of the link operations, the menu and the download.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "acquisition/ui_waiter.h"
#include "acquisition/caller_list.h"
#include "acquisition/log_intake.h"
#include "acquisition/memory_link.h"
#include "acquisition/memory_link_window.h"
#include "charges/charge_entry.h"
#include "charges/charge_file.h"
#include "directory/speed_dial_directory.h"
#include "tests/acquisition/memory_peer_link.h"
#include "tests/support/headless_ui.h"
#include "tests/support/temp_folder.h"
#include "tools/pbxsim_memory.h"
#include "ui/ui_reporter.h"

namespace rz {

class MemoryTest : public ::testing::Test {
  protected:
    MemoryTest() {
        directory.entries.resize(SPEED_DIAL_ENTRIES + 1);
        directory.directoryParts = PART_ONE | PART_TWO;
        link.reference = ReferenceDate{97, 3};  // March 1997
    }

    /// The records of "RIREZOR.LOG"; none when it does not exist.
    std::vector<ChargeEntry> receiveLog() {
        std::vector<ChargeEntry> entries;
        if (folder.exists(RECEIVE_LOG_NAME)) {
            EXPECT_EQ(readChargeFile(RECEIVE_LOG_NAME, entries), IO_OK);
        }
        return entries;
    }

    /// The record numbers n of the fetch frames (type) sent, in order.
    std::vector<int> fetchNumbers(std::uint8_t type) const {
        std::vector<int> numbers;
        for (const auto& f : port.sent)
            if (f.size() == 6 && f[1] == type) numbers.push_back(f[4] | f[5] << 8);
        return numbers;
    }

    /// Scripts the key that closes the message window the operation ends with; shown receives
    /// its two text lines (trimmed) while it waits.
    void expectMessage() {
        h.backend.inspect([this] {
            shown = {trimmed(screenRow(h.ui, 11)), trimmed(screenRow(h.ui, 12))};
        });
        h.backend.type(" ");
    }
    static std::string trimmed(const std::string& row) {
        // Inside the frame of the message window ("║ ... ║").
        const std::string frame = "║";
        std::string text = row;
        const size_t open = text.find(frame);
        if (open != std::string::npos) text = text.substr(open + frame.size());
        const size_t close = text.rfind(frame);
        if (close != std::string::npos) text = text.substr(0, close);
        const size_t first = text.find_first_not_of(' ');
        if (first == std::string::npos) return {};
        return text.substr(first, text.find_last_not_of(' ') - first + 1);
    }

    std::vector<std::string> shown;  // the message lines expectMessage saw
    TempFolder folder;
    CurrentFolder inside{folder.root()};
    HeadlessUi h;
    MemoryPeer peer;
    PeerLink port{peer};
    bool connectedToPrinterPort = false;  // the cable is on the configuration port already
    LogIntakeState intake;
    CallerList callers;
    SpeedDialDirectory directory;
    UiWaiter waiter{h.ui};
    UiReporter reporter{h.ui};
    LinkWindow window{h.ui};
    MemoryLink link{waiter, reporter, window, port, connectedToPrinterPort,
                    intake, callers, directory};
};

}  // namespace rz
