#pragma once
// The whole program on the headless backend in a temporary folder: a configuration, a
// speed-dial directory and charge files written by the test, the start-up and the main loop
// run until the program ends (or the script runs dry).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/program.h"
#include "charges/charge_entry.h"
#include "config/config_record.h"
#include "directory/speed_dial_directory.h"
#include "directory/speed_dial_fields.h"
#include "platform/headless_backend.h"
#include "tests/app/mark_config.h"
#include "tests/support/directory_file.h"
#include "tests/support/headless_ui.h"
#include "tests/support/temp_folder.h"

namespace rz {

/// Entry n of the test files: an outgoing call of subscriber 21 on n March 98 at 9:n, number
/// "0711" + n, n units costing n x 12 hundredths.
inline ChargeEntry testCall(int n) {
    ChargeEntry e;
    e.callType = CallType::Outgoing;
    e.subscriber = 21;
    e.day = static_cast<uint8_t>(1 + (n - 1) % 31);
    e.month = 3;
    e.year = 98;
    e.hour = 9;
    e.minute = static_cast<uint8_t>(n % 60);
    e.number = "0711" + std::to_string(n);
    e.units = static_cast<uint16_t>(n);
    e.amountHundredths = static_cast<uint32_t>(n * 12);
    return e;
}

inline std::string testCalls(int first, int last) {
    std::string bytes;
    for (int n = first; n <= last; ++n) {
        const ChargeRecordBytes record = encodeChargeEntry(testCall(n));
        bytes.append(record.begin(), record.end());
    }
    return bytes;
}

inline std::string configBytes(const ConfigRecord& record) {
    ConfigRecordBytes bytes = encodeConfigRecord(record);
    bytes[CONFIG_RECORD_SIZE - 1] = configChecksum(bytes);
    return std::string(bytes.begin(), bytes.end());
}

/// A ".KWZ" file with one entry: 089123 "Müller" (CP437).
inline std::string directoryBytes() {
    return directoryWith("089123", "M\x81ller");
}

/// The screen row "║" + inner + "║", inner filled with blanks to 78 characters (UTF-8).
inline std::string framed(const std::string& inner) {
    std::string row = "║" + inner;
    int characters = 0;
    for (unsigned char c : inner)
        if ((c & 0xC0) != 0x80) ++characters;
    row.append(static_cast<size_t>(78 - characters), ' ');
    return row + "║";
}

struct ProgramTest : ::testing::Test {
    ProgramTest() {
        backend.setAvailableRows(25);
        config.receivePort = RECEIVE_OFFLINE;
        folder.write("TEST.KWZ", directoryBytes());
    }

    /// Writes the configuration and the charge file TEST.GEB with entries 1..count.
    void writeFiles(int count) {
        folder.write("RIREZOR.DAT", configBytes(config));
        folder.write("TEST.GEB", testCalls(1, count));
    }

    /// Starts the program and runs it to its end; the exit code.
    int run(const std::vector<std::string>& arguments = {}) {
        try {
            runProgram(program, arguments);
        } catch (const ProgramEnded& end) {
            return end.code;
        }
    }

    /// Leaves through Q: the key opens the quit menu, where Q leaves.
    void scriptQuit() { backend.type("qq"); }

    std::string row(int r) const { return screenRow(program.ui, r); }

    TempFolder folder;
    CurrentFolder inFolder{folder.root()};
    ConfigRecord config = markConfigRecord();
    HeadlessBackend backend;
    Program program{backend};
};

}  // namespace rz
