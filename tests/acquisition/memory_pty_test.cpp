// The memory-extension link through the real serial driver: the program's port on one side of
// a pseudo-terminal pair, the simulated memory extension on the other, in a thread of its own.
// The waits still run on the virtual clock; a time slice only lasts until bytes arrive.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "acquisition/memory_link.h"
#include "acquisition/memory_link_window.h"
#include "acquisition/serial_frame_link.h"
#include "acquisition/serial_port.h"
#include "acquisition/speed_dial_download.h"
#include "acquisition/ui_waiter.h"
#include "charges/charge_file.h"
#include "platform/serial_device.h"
#include "tests/support/headless_ui.h"
#include "tests/support/memory_peer_thread.h"
#include "tests/support/temp_folder.h"
#include "tools/pbxsim_memory.h"
#include "ui/mouse_layer.h"
#include "ui/os_detection.h"
#include "ui/ui.h"
#include "ui/ui_reporter.h"

namespace rz {
namespace {

// Each test drives link, which talks through port and serial to the slave side of the
// pseudo-terminal, while peer answers on pbx from its own thread during run. Members are
// initialised in the order they are declared, so whatever a member is built from must stand above
// it: backend before ui, ui before waiter, waiter and serial before port, and link last.
class MemoryOnPseudoTerminal : public ::testing::Test {
  protected:
    MemoryOnPseudoTerminal() {
        detectOs(ui);
        mouseInit(ui);
        SerialError error = SerialError::OpenFailed;
        pbx = openPseudoTerminal(slavePath, error);
        serial.ports[0].setting.path = slavePath;
        serial.ports[0].present = true;
        // The check of serial.device comes first, so dataAvailable is called only while there is a
        // device.
        backend.bytesWaiting = [this] { return serial.device && dataAvailable(serial); };
        // One element more than there are entries, because the tests count speed-dial entries from
        // 1 and leave index 0 unused.
        directory.entries.resize(SPEED_DIAL_ENTRIES + 1);
        directory.directoryParts = PART_ONE;
        link.reference = ReferenceDate{97, 3};
        link.configPortOnly = true;
    }

    void SetUp() override {
        // The pair is opened in the constructor, where a fatal ASSERT cannot be used. Failing here
        // makes GoogleTest skip the test body, so run never dereferences a null pbx.
        ASSERT_NE(pbx, nullptr);
        installPort(serial, 1, 4);
        configurePort(serial, 1, 9600, 8, 1, 'N');
        ASSERT_FALSE(serial.serialErrorFlag) << serial.serialErrorText;
        backend.idle(120'000);  // the virtual time the waits may use
    }

    void TearDown() override { removePort(serial, 1, 4); }

    /// Runs the operation against the peer and stops the peer afterwards.
    void run(MemoryOperation operation) {
        PeerOnLine answering(*pbx, peer);
        runMemoryOperation(link, operation);
        // The tests read charges, frames and flags of peer as soon as run returns, so the peer has
        // to be stopped before that.
        answering.stop();
    }

    TempFolder folder;
    CurrentFolder inside{folder.root()};
    LineBackend backend;
    Ui ui{backend};
    std::string slavePath;
    std::unique_ptr<SerialDevice> pbx;
    SerialPort serial;
    UiWaiter waiter{ui};
    SerialFrameLink port{waiter, serial, 1};
    MemoryPeer peer;
    bool connectedToPrinterPort = true;
    LogIntakeState intake;
    CallerList callers;
    SpeedDialDirectory directory;
    UiReporter reporter{ui};
    LinkWindow window{ui};
    MemoryLink link{waiter, reporter, window,   port, connectedToPrinterPort,
                    intake, callers,  directory};
};

TEST_F(MemoryOnPseudoTerminal, TenChargeRecordsReachTheReceiveLog) {
    peer.generateCharges(10);
    run(FETCH_CHARGES_OP);
    EXPECT_EQ(link.linkStatus, LINK_OK) << serial.serialErrorText;
    std::vector<ChargeEntry> entries;
    ASSERT_EQ(readChargeFile(RECEIVE_LOG_NAME, entries), IO_OK);
    ASSERT_EQ(entries.size(), 10u);
    // Compared by position: the log has to keep the records in the order in which the peer holds
    // them.
    for (int j = 0; j < 10; ++j) {
        EXPECT_EQ(entries[j].callType, CallType::Memory);
        EXPECT_EQ(entries[j].number, peer.charges[j].number);
        EXPECT_EQ(entries[j].amountHundredths, peer.charges[j].amountHundredths);
    }
    EXPECT_TRUE(peer.chargesConfirmed);
    EXPECT_FALSE(peer.linkOpen);
    EXPECT_EQ(peer.initialisations, 1);
}

TEST_F(MemoryOnPseudoTerminal, AReplyWithAWrongChecksumIsReplacedByTheGoodOne) {
    peer.generateCharges(6);
    // The first reply stays good and one reply after it is damaged, so the fault hits the first
    // fetch of charges and not the exchange before it.
    peer.repliesBeforeFaults = 1;
    peer.corruptReplies = 1;
    run(FETCH_CHARGES_OP);
    EXPECT_EQ(link.linkStatus, LINK_OK) << serial.serialErrorText;
    std::vector<int> fetched;
    for (const auto& f : peer.frames)
        if (f[1] == 0x0D) fetched.push_back(f[4]);
    // The 0 stands twice because the fetch with the damaged reply is sent again from the same
    // position. Then the position moves on to 4 and to 6, the number of charges generated. The six
    // entries in the log below show that the repeated fetch stored nothing twice.
    EXPECT_EQ(fetched, (std::vector<int>{0, 0, 4, 6}));
    std::vector<ChargeEntry> entries;
    EXPECT_EQ(readChargeFile(RECEIVE_LOG_NAME, entries), IO_OK);
    EXPECT_EQ(entries.size(), 6u);
}

TEST_F(MemoryOnPseudoTerminal, SeventyFiveCallersAreFetchedAndRotated) {
    peer.generateCallers(75, 20);
    run(FETCH_CALLERS_OP);
    EXPECT_EQ(link.linkStatus, LINK_OK) << serial.serialErrorText;
    ASSERT_EQ(callers.callerCount, 75);
    // The positions below hold only after this call. The numbers then run from ending 000 at index
    // 0 to ending 074 at index 74, which makes 75 callers.
    orderCallerList(callers);
    // The oldest call (8:00, number ...200000) first, the newest last.
    EXPECT_EQ(callers.entries[0].callerNumber, "0301200000");
    EXPECT_EQ(callers.entries[0].hour, 8);
    EXPECT_EQ(callers.entries[74].callerNumber, "0301200074");
    EXPECT_TRUE(peer.callersConfirmed);
}

TEST_F(MemoryOnPseudoTerminal, TheDownloadSendsTwentyFiveBlocks) {
    // Each entry gets a number of its own, 7001 for entry 1, 7002 for entry 2, so an entry that
    // lands in the wrong place shows up in the comparison.
    for (int i = 1; i <= PART_ONE_LAST; ++i) directory.entries[i].number = std::to_string(7000 + i);
    run(DOWNLOAD_SPEED_DIAL_OP);
    EXPECT_EQ(link.linkStatus, LINK_OK) << serial.serialErrorText;
    int blocks = 0;
    for (const auto& f : peer.frames) blocks += f[1] == 0x29;
    EXPECT_EQ(blocks, 25);
    // The directory counts from 1 and the peer from 0, so entry 1 is compared with speedDial[0].
    for (int i = 1; i <= PART_ONE_LAST; ++i)
        EXPECT_EQ(peer.speedDial[i - 1], directory.entries[i].number) << i;
    restorePrinterPort(link);
    EXPECT_TRUE(connectedToPrinterPort);
}

}  // namespace
}  // namespace rz
