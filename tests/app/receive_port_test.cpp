// The COM port at the start and after the configuration menu changed it, on scripted lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/receive_path.h"
#include "tests/app/menu_fixture.h"
#include "tests/app/receive_fixture.h"

namespace rz {
namespace {

// Drives opening, reporting and replacing of the receive port, with ScriptedPorts handing out a
// fake line in place of a device. The fixture opens nothing itself: each test chooses
// receivePortInEffect, calls startReceivePort, and then reads ports.line and openedPaths to see
// what was opened and how it was set up.
class ReceivePortTest : public MenuTest {
  protected:
    ReceivePortTest() {
        // COM n sits at index n - 1 and gets a path of its own, so openedPaths tells which port
        // was taken: COM2 is ports[1], "/dev/ttyS1".
        for (int n = 1; n <= 4; ++n)
            program.serial.ports[n - 1].setting.path = "/dev/ttyS" + std::to_string(n - 1);
        program.config.comIrqInEffect = 4;
        program.config.record.baudRate = 2400;
    }
    ScriptedPorts ports{program.serial};
};

TEST_F(ReceivePortTest, StartInstallsAndConfiguresTheComPortInEffectWithRtsPassive) {
    program.config.receivePortInEffect = 2;
    program.serial.serialErrorFlag = true;  // left from before: forgotten
    program.serial.serialErrorText = "alt";
    startReceivePort(program);
    ASSERT_NE(ports.line, nullptr);
    EXPECT_EQ(ports.openedPaths, std::vector<std::string>{"/dev/ttyS1"});
    EXPECT_EQ(ports.line->configured.baud, 2400u);
    EXPECT_EQ(ports.line->configured.dataBits, 8);
    EXPECT_EQ(ports.line->configured.stopBits, 1);
    EXPECT_EQ(ports.line->configured.parity, 'N');
    // A new ScriptedLine begins with RTS on, so false here means the start switched it off.
    EXPECT_FALSE(ports.line->rts);
    EXPECT_FALSE(program.serial.serialErrorFlag);
    EXPECT_EQ(program.serial.serialErrorText, "");
}

TEST_F(ReceivePortTest, StartWithoutAComPortOpensNothing) {
    for (const std::uint8_t mode : {RECEIVE_TSR, RECEIVE_OFFLINE}) {
        program.config.receivePortInEffect = mode;
        // Set again for each mode: the old error has to go even when no port is opened.
        program.serial.serialErrorFlag = true;
        startReceivePort(program);
        EXPECT_TRUE(ports.openedPaths.empty());
        EXPECT_FALSE(program.serial.serialErrorFlag);
    }
}

TEST_F(ReceivePortTest, APortThatCannotBeOpenedIsReportedWithMessage7) {
    program.config.receivePortInEffect = 1;
    ports.openError = SerialError::AccessDenied;
    std::string first, second;
    // Queued before the start because the message waits for input inside startReceivePort. No key
    // follows, only idle time, and the window must still be gone afterwards.
    look([&] {
        const ScreenPosition at = findOnScreen(ui, "[7] Serial I/O-Error:");
        ASSERT_TRUE(at.found());
        first = screenRow(ui, at.row);
        second = screenRow(ui, at.row + 1);
    });
    backend.idle(15000);
    startReceivePort(program);
    EXPECT_NE(first.find("[7] Serial I/O-Error:"), std::string::npos);
    EXPECT_NE(second.find("RS232-OPEN: COM1 - Zugriff verweigert"), std::string::npos) << second;
    EXPECT_FALSE(program.serial.serialErrorFlag);
    EXPECT_EQ(windowDepth(ui), 0);
}

TEST_F(ReceivePortTest, RestartRemovesTheOldPortAndInstallsTheNewOne) {
    program.config.receivePortInEffect = 1;
    startReceivePort(program);
    // The start left RTS passive; raising it makes the check of lastClosedWithRts depend on the
    // restart lowering it before the close.
    setRts(program.serial, 1, true);
    ports.openedPaths.clear();

    // Old port 1 with IRQ 4, new port 3 with IRQ 5: COM3 is "/dev/ttyS2". The 9600 baud comes from
    // the change, as the configuration still says 2400.
    restartReceivePort(program, PortChange{1, 4, 3, 5, 9600});
    EXPECT_FALSE(ports.lastClosedWithRts);
    EXPECT_EQ(ports.openedPaths, std::vector<std::string>{"/dev/ttyS2"});
    EXPECT_EQ(ports.line->configured.baud, 9600u);
    EXPECT_FALSE(ports.line->rts);

    restartReceivePort(program, PortChange{3, 5, 0, 0, 9600});  // to TSR or offline
    EXPECT_EQ(program.serial.device, nullptr);
    // Still the one opening of the first restart.
    EXPECT_EQ(ports.openedPaths.size(), 1u);
}

}  // namespace
}  // namespace rz
