// The main loop takes new log files in: every 10 seconds in TSR mode, never while offline.

#include <gtest/gtest.h>

#include "tests/app/program_fixture.h"

namespace rz {
namespace {

struct NewDataPollTest : ProgramTest {
    // Entries 11..20 are shown; a log file with 21..23 arrives right after the start.
    void startWithLogArriving() {
        writeFiles(20);
        backend.inspect([this] { folder.write("NEU.LOG", testCalls(21, 23)); });
    }
    void expectLastShown(int entry) {
        backend.inspect([this, entry] {
            EXPECT_EQ(program.store.totalCount(), entry);
            EXPECT_NE(row(16).find(" 0711" + std::to_string(entry) + " │"), std::string::npos)
                << row(16);
        });
    }
};

TEST_F(NewDataPollTest, TsrModeLooksForLogFilesEveryTenSeconds) {
    config.receivePort = RECEIVE_TSR;
    startWithLogArriving();
    backend.idle(9000);
    expectLastShown(20);
    backend.idle(2500);
    expectLastShown(23);
    backend.inspect([&] {
        EXPECT_FALSE(folder.exists("NEU.LOG"));
        EXPECT_EQ(row(20), framed(" [TSR]  Geb. "));
        EXPECT_EQ(attributeAt(program.ui, 3, 13), 0x1E);  // entry 20
        for (int r = 14; r <= 16; ++r) EXPECT_EQ(attributeAt(program.ui, 3, r), 0x0E) << r;
    });
    scriptQuit();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(folder.read("TEST.GEB"), testCalls(1, 23));
}

TEST_F(NewDataPollTest, OfflineTheLogFilesWaitForTheNextStart) {
    config.receivePort = RECEIVE_OFFLINE;
    startWithLogArriving();
    backend.idle(60000);
    expectLastShown(20);
    scriptQuit();
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(folder.exists("NEU.LOG"));
}

TEST_F(NewDataPollTest, AReceivedEntryIsTakenAtOnce) {
    config.receivePort = RECEIVE_OFFLINE;
    startWithLogArriving();
    backend.inspect([&] { program.intake.nextPollTime = 0; });  // what the receive log does
    backend.idle(100);
    expectLastShown(23);
    scriptQuit();
    EXPECT_EQ(run(), 0);
}

}  // namespace
}  // namespace rz
