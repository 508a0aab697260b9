// The memory extension end to end: the whole program on the headless backend with COM1 on a
// pseudo-terminal whose other side is the simulated memory extension, answering in a thread of
// its own. The user's way goes through the main screen's keys: "G" and the menu of the memory
// extension, "D" and the print menu's "A", "E", "K" and "D" for the download.
//
// The virtual clock runs instantly, but the replies come in real time: a time slice of the
// program first waits (really, at most 20 ms) until bytes are waiting, so no reply wait times
// out while the peer is still answering. The idle periods of the script are the virtual time
// the waits may use.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/serial_port.h"
#include "acquisition/speed_dial_download.h"
#include "charges/charge_file.h"
#include "tests/app/mark_config.h"
#include "tests/app/program_fixture.h"
#include "tests/app/receive_fixture.h"
#include "tests/support/com1_config.h"
#include "tests/support/memory_peer_thread.h"
#include "tools/pbxsim_memory.h"
#include "ui/key_codes.h"

namespace rz {
namespace {

constexpr int WAIT_BUDGET_MS = 30'000;  // virtual time for the waits of one operation

/// Entry i of the test directory: every third of 1..200 has a number, some of them with
/// the longest number a slot holds.
std::string directoryNumber(int i) {
    if (i % 3 != 1) return "";
    return i % 30 == 1 ? "0" + std::to_string(100000000000000LL + 7LL * i).substr(0, 19)
                       : "0711" + std::to_string(1000 + i);
}

std::string fullDirectoryBytes() {
    std::string bytes = std::string(headerForModel(0)) + '\0';
    for (int i = 1; i <= 200; ++i) {
        const NumberField field = encodeNumberField(directoryNumber(i));
        bytes.append(field.begin(), field.end());
    }
    for (int i = 1; i <= 200; ++i) {
        const NameField field = encodeNameField(std::string(1, '\0'));
        bytes.append(field.begin(), field.end());
    }
    bytes.append(LOCAL_AND_BLOCKED_SIZE, '\0');
    return bytes;
}

class EgsEndToEnd : public ::testing::Test {
  protected:
    EgsEndToEnd() {
        backend.setAvailableRows(25);
        backend.setStartTime(DateTime{1997, 3, 20, 10, 0, 0, 0, 4});
        receiveOnCom1(config);
        config.printerPort = 3;  // "RIREZOR.PRN"
        SerialError error = SerialError::OpenFailed;
        line = openPseudoTerminal(slavePath, error);
        backend.bytesWaiting = [this] {
            return program.serial.device && dataAvailable(program.serial);
        };
    }

    void SetUp() override { ASSERT_NE(line, nullptr); }

    void writeFiles(int count) {
        folder.write("RIREZOR.DAT", configBytes(config));
        folder.write("TEST.GEB", testCalls(1, count));
        folder.write("TEST.KWZ", fullDirectoryBytes());
    }

    /// The program with COM1 on the peer's line, "/NOCTS" (a pseudo-terminal has no CTS) and
    /// "/EGS" (the cable stays on the configuration port); the RTS prompt is answered first.
    int run() {
        EnvironmentSetting com1("RIREZOR_COM1", slavePath);
        PeerOnLine answering(*line, peer);
        backend.peerBusy = [&answering] { return answering.busy(); };
        try {
            runProgram(program, {"/NOCTS", "/EGS"});
        } catch (const ProgramEnded& end) {
            return end.code;
        } catch (const ScriptRunDry& dry) {
            ADD_FAILURE() << dry.what() << "\n" << screenText(program.ui);
        }
        backend.peerBusy = nullptr;
        return -1;
    }

    /// Captures the whole screen while the program waits, before the next scripted event.
    void capture(std::string& into) {
        backend.inspect([this, &into] { into = screenText(program.ui); });
    }
    /// Rows first..last, columns firstColumn..lastColumn, each followed by "\n".
    void captureRows(std::string& into, int first, int last, int firstColumn = 1,
                     int lastColumn = 80) {
        backend.inspect([=, this, &into] {
            into.clear();
            for (int r = first; r <= last; ++r)
                into += screenRow(program.ui, r, firstColumn, lastColumn) + "\n";
        });
    }

    /// Leaves through Q, the quit menu's Q and the exit reminder of the COM port.
    void scriptQuit() { backend.type("qq "); }

    int framesOfType(std::uint8_t type) const {
        int n = 0;
        for (const auto& frame : peer.frames)
            if (frame.size() > 1 && frame[1] == type) ++n;
        return n;
    }

    TempFolder folder;
    CurrentFolder inFolder{folder.root()};
    ConfigRecord config = markConfigRecord();
    LineBackend backend;
    Program program{backend};
    std::string slavePath;
    std::unique_ptr<SerialDevice> line;
    MemoryPeer peer;
};

TEST_F(EgsEndToEnd, ACorruptedReplyIsAskedForAgainAndTenChargeRecordsBecomeTypeM) {
    writeFiles(3);
    peer.generateCharges(10);
    peer.repliesBeforeFaults = 1;  // the open frame's acknowledge goes out whole
    peer.corruptReplies = 1;       // the first data reply carries a wrong checksum
    std::string question, after;
    backend.type(" ");  // the RTS prompt
    backend.type("g");  // "EGS"
    backend.type("g");  // "Gebührendaten holen"
    captureRows(question, 10, 11);
    backend.type("n");  // keep the three calls of the charge file
    backend.idle(WAIT_BUDGET_MS);
    capture(after);
    scriptQuit();

    EXPECT_EQ(run(), 0);
    EXPECT_NE(question.find("Programm gesammelten"), std::string::npos) << question;
    std::vector<int> fetched;
    for (const auto& f : peer.frames)
        if (f[1] == 0x0D) fetched.push_back(f[4]);
    EXPECT_EQ(fetched, (std::vector<int>{0, 0, 4, 8, 10}));
    EXPECT_TRUE(peer.chargesConfirmed);
    EXPECT_FALSE(peer.linkOpen);

    std::vector<ChargeEntry> entries;
    ASSERT_EQ(readChargeFile("TEST.GEB", entries), IO_OK);
    ASSERT_EQ(entries.size(), 13u);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(entries[n - 1], testCall(n));
    for (int j = 0; j < 10; ++j) {
        const ChargeEntry& e = entries[3 + j];
        EXPECT_EQ(e.callType, CallType::Memory) << j;
        EXPECT_EQ(e.number, peer.charges[j].number) << j;
        EXPECT_EQ(e.amountHundredths, peer.charges[j].amountHundredths) << j;
        EXPECT_EQ(e.subscriber, peer.charges[j].subscriber) << j;
    }
    EXPECT_FALSE(folder.exists("RIREZOR.LOG"));
    // The list shows the new records at once, the last one on the last list line.
    EXPECT_NE(after.find("║  M │    19 │ 10.10.96   9:09 │         0891100009 │"),
              std::string::npos)
        << after;
}

TEST_F(EgsEndToEnd, SeventyFiveCallersAreRotatedShownAndPrintedFromThePrintMenu) {
    writeFiles(0);
    peer.generateCallers(75, 30);  // the oldest call is entry 46 in the PBX
    std::string firstPage, printMenuBefore;
    backend.type(" ");
    backend.type("d");  // the print menu before any fetch: "A" gives message 26
    backend.type("a");
    capture(printMenuBefore);
    backend.type(" \r");
    backend.type("g");
    backend.type("a");  // "Anruferliste holen", then the list window
    backend.idle(WAIT_BUDGET_MS);
    backend.extendedKey(SCAN_HOME);
    captureRows(firstPage, 4, 11, 9, 68);
    backend.type("q\r");  // the list window, then the menu
    backend.type("da");    // the print menu prints the list and closes
    scriptQuit();

    EXPECT_EQ(run(), 0);
    EXPECT_NE(printMenuBefore.find("Noch keine Daten verfügbar"), std::string::npos)
        << printMenuBefore;
    EXPECT_EQ(program.callers.callerCount, 75);
    EXPECT_TRUE(program.callers.callerListOrdered);
    EXPECT_TRUE(peer.callersConfirmed);
    EXPECT_EQ(firstPage,
              "║   Nr   Tln     Datum    Uhrzeit          Anrufer         ║\n"
              "║   ────────────────────────────────────────────────────   ║\n"
              "║    1    10    2.01.1997   8:00              0301200000   ║\n"
              "║    2    21    2.01.1997   8:17              0301200001   ║\n"
              "║    3    32    2.01.1997   8:34              0301200002   ║\n"
              "║    4    13    2.01.1997   8:51              0301200003   ║\n"
              "║    5    24    2.01.1997   9:08              0301200004   ║\n"
              "║    6    35    2.01.1997   9:25              0301200005   ║\n");
    const std::string paper = folder.read("RIREZOR.PRN");
    EXPECT_NE(paper.find("0301200000"), std::string::npos) << paper;
    EXPECT_NE(paper.find("0301200074"), std::string::npos);
    EXPECT_LT(paper.find("0301200000"), paper.find("0301200074"));
}

TEST_F(EgsEndToEnd, TheDownloadFromTheExtrasMenuSendsTheDirectoryInTwentyFiveFrames) {
    writeFiles(0);
    std::string during;
    backend.type(" ");
    backend.type("ekd");  // extras, speed dial, download
    backend.idle(WAIT_BUDGET_MS);
    capture(during);
    backend.type("\r");  // the download closed the speed-dial menu; this the extras menu
    scriptQuit();

    EXPECT_EQ(run(), 0);
    EXPECT_EQ(framesOfType(0x29), 25) << during;
    for (int i = 1; i <= 200; ++i) EXPECT_EQ(peer.speedDial[i - 1], directoryNumber(i)) << i;
    // Byte for byte the frames the directory makes, in order.
    SpeedDialDirectory directory;
    directory.entries.resize(SPEED_DIAL_ENTRIES + 1);
    directory.directoryParts = PART_ONE;
    for (int i = 1; i <= 200; ++i) directory.entries[i].number = directoryNumber(i);
    int block = 0;
    for (const auto& f : peer.frames) {
        if (f[1] != DOWNLOAD_COMMAND) continue;
        const FrameBlock expected = downloadFrame(directory, 1 + DOWNLOAD_BLOCK_ENTRIES * block++);
        EXPECT_EQ(f, std::vector<std::uint8_t>(expected.begin(),
                                               expected.begin() + DOWNLOAD_FRAME_LENGTH))
            << block;
    }
}

}  // namespace
}  // namespace rz
