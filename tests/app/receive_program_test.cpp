// The receive path in the running program, on a scripted COM1 (a tcp: setting makes the port
// present; the test opens the line itself): the RTS prompt of the first pass and of a click on
// the title line, lines taken in while the list is shown, the port the configuration menu
// chooses, and the reminder at the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/program_fixture.h"
#include "tests/app/receive_fixture.h"
#include "ui/key_codes.h"

namespace rz {
namespace {

using ReceiveProgramTest = ScriptedCom1Test;

TEST_F(ReceiveProgramTest, PromptAtTheStartAndOnATitleClickLinesComeInAndTheReminderEnds) {
    writeFiles(2);
    bool rtsAtPrompt = true;
    backend.inspect([&] {
        EXPECT_TRUE(findOnScreen(program.ui, "RTS jetzt passiv!").found());
        ASSERT_NE(ports.line, nullptr);
        EXPECT_EQ(ports.line->configured.baud, 4800u);
        rtsAtPrompt = ports.line->rts;
    });
    backend.type(" ");
    backend.inspect([&] {
        EXPECT_FALSE(findOnScreen(program.ui, "RTS - Control").found());
        EXPECT_TRUE(ports.line->rts);
        ports.line->receive(" G  21 | 05.03.98  14:27 | 0301234567      |    12 |     1,44");
        ports.line->receive(std::string("\n\r\0", 3));
    });
    backend.idle(100);
    backend.inspect([&] {
        EXPECT_EQ(program.store.totalCount(), 3);
        EXPECT_EQ(row(9),
                  "║  G │    21 │  5. 3.98  14:27 │         0301234567 │      12    "
                  "1.44 DM  -- ░ ║");
    });
    backend.leftClick(40, 1);  // the title line
    backend.inspect([&] { EXPECT_TRUE(findOnScreen(program.ui, "RTS jetzt passiv!").found()); });
    backend.type(" ");
    scriptQuit();
    backend.inspect([&] { EXPECT_TRUE(findOnScreen(program.ui, "Erinnerung").found()); });
    backend.type(" ");
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(rtsAtPrompt);
    EXPECT_FALSE(ports.lastClosedWithRts);
    EXPECT_EQ(folder.read("TEST.GEB").substr(2 * CHARGE_RECORD_SIZE, 3), std::string("AG\x15", 3));
}

TEST_F(ReceiveProgramTest, ACallKeepsMarksAndPlaceAndTheListFollowsTheEndOnlyWhenShown) {
    constexpr uint8_t MARKED = 0x61;
    writeFiles(15);
    const auto receiveCall = [this](const char* number) {
        backend.inspect([this, number] {
            ports.line->receive(std::string(" G  22 | 05.03.98  14:27 | ") + number +
                                "      |    12 |     1,44");
            ports.line->receive(std::string("\n\r\0", 3));
        });
        backend.idle(100);
    };
    backend.type(" ");  // the RTS prompt
    backend.extendedKey(SCAN_HOME);
    backend.rightClick(20, 7);  // entry 2
    receiveCall("0301234567");
    std::vector<std::string> firstPage;
    uint8_t marked = 0;
    backend.inspect([&] {
        EXPECT_EQ(program.store.totalCount(), 16);
        firstPage = {row(7), row(16)};
        marked = attributeAt(program.ui, 3, 8);
    });
    backend.extendedKey(SCAN_END);
    receiveCall("0301234568");
    std::string lastLine;
    backend.inspect([&] {
        EXPECT_EQ(program.store.totalCount(), 17);
        lastLine = row(16);
    });
    backend.type("qnq");  // the quit menu offers the marked line for deletion: no
    backend.type(" ");    // the reminder
    EXPECT_EQ(run(), 0);
    EXPECT_NE(firstPage[0].find("07111 "), std::string::npos) << firstPage[0];
    EXPECT_NE(firstPage[1].find("071110 "), std::string::npos) << firstPage[1];
    EXPECT_EQ(marked, MARKED);
    EXPECT_NE(lastLine.find("0301234568"), std::string::npos) << lastLine;
    EXPECT_EQ(program.store.entries[1].markState, MarkState::Marked);
}

TEST_F(ReceiveProgramTest, ANearlyFullStoreWarnsAtTheStartAndNotAgainWithEveryCall) {
    writeFiles(1150);
    std::vector<bool> warned;  // "[23]" on screen: at the start, then after each call
    const auto lookForWarning = [this, &warned] {
        warned.push_back(findOnScreen(program.ui, "[23] Mehr als").found());
    };
    backend.inspect(lookForWarning);
    backend.type(" ");  // the warning
    backend.type(" ");  // the RTS prompt
    for (const char* number : {"0301234567", "0301234568"}) {
        backend.inspect([this, number] {
            ports.line->receive(std::string(" G  22 | 05.03.98  14:27 | ") + number +
                                "      |    12 |     1,44");
            ports.line->receive(std::string("\n\r\0", 3));
        });
        backend.idle(100);
        backend.inspect(lookForWarning);
    }
    std::string infoLine;
    backend.inspect([&] {
        EXPECT_EQ(program.store.totalCount(), 1152);
        infoLine = row(screenRows(program.ui.screen) - 5);
    });
    scriptQuit();
    backend.type(" ");  // the reminder
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(warned, (std::vector<bool>{true, false, false}));
    EXPECT_NE(infoLine.find("Speicherbelegung durch Gebühreneinträge über der Grenze"),
              std::string::npos)
        << infoLine;
}

TEST_F(ReceiveProgramTest, ThePortChosenInTheConfigurationMenuIsOpenedOnLeavingIt) {
    config.receivePort = RECEIVE_OFFLINE;
    writeFiles(2);
    backend.type("kpp");  // TSR, then COM1
    backend.inspect([&] { EXPECT_TRUE(ports.openedPaths.empty()); });
    backend.type("\r");
    backend.inspect([&] {
        EXPECT_TRUE(findOnScreen(program.ui, "RTS jetzt passiv!").found());
        ASSERT_NE(ports.line, nullptr);
        EXPECT_EQ(ports.line->configured.baud, 9600u);  // firmware 1 runs at 9600
    });
    backend.type(" ");
    scriptQuit();
    backend.type("n");  // the configuration changed
    backend.type(" ");  // the reminder
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(ports.openedPaths.size(), 1u);
    EXPECT_FALSE(ports.lastClosedWithRts);
}

TEST_F(ReceiveProgramTest, WithCtrlDEveryReceivedLineIsPrintedAsAJobOfItsOwn) {
    config.printerPort = 3;  // the file RIREZOR.PRN
    writeFiles(2);
    folder.write("RIREZOR.PRN", "old job\f");
    const std::string first = " G  21 | 05.03.98  14:27 | 0301234567      |    12 |     1,44";
    const std::string second = " K  22 | 05.03.98  14:29 | 0301234567      |";
    backend.type(" ");     // the RTS prompt
    backend.type("\x04");  // Ctrl-D
    backend.inspect([&] {
        EXPECT_TRUE(program.receive.parallelPrint);
        ports.line->receive(first + std::string("\n\r\0", 3));
        ports.line->receive(second + std::string("\n\r\0", 3));
    });
    backend.idle(100);
    scriptQuit();
    backend.type(" ");  // the reminder
    EXPECT_EQ(run(), 0);
    // Each line is a print job of its own, added to what the file held before.
    EXPECT_EQ(folder.read("RIREZOR.PRN"), "old job\f    " + first + "\r\n    " + second + "\r\n");
    EXPECT_EQ(folder.read("TEST.GEB").size(), 4u * CHARGE_RECORD_SIZE);
}

}  // namespace
}  // namespace rz
