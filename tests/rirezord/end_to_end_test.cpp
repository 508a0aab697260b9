// The real programs together: pbxsim on a pseudo-terminal, the rirezord binary receiving from
// it, and rirezor in receive mode TSR taking the published log files (on the headless
// backend); the lock that keeps rirezor off the port while rirezord has it; and a tcp: host
// that does not resolve.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "acquisition/pbx_line_decision.h"
#include "platform/cp437.h"
#include "rirezord/spool.h"
#include "tests/app/program_fixture.h"
#include "tests/rirezord/service_fixture.h"

namespace rz {
namespace {

const std::string PBXSIM = std::string(RZ_BINARY_DIR) + "/tools/pbxsim";

struct ServiceEndToEnd : ProgramTest {};

TEST_F(ServiceEndToEnd, EveryLineOfThePbxBecomesExactlyOneRecordInOrder) {
    std::string lines;
    std::vector<std::string> sent;
    for (int n = 1; n <= 120; ++n) sent.push_back(numberedLine(n));
    sent.push_back(" K AVA | 03.02.97  14:07 |                 |");
    for (const std::string& line : sent) lines += line + "\n";
    folder.write("lines.txt", lines);
    config.receivePort = RECEIVE_TSR;
    writeFiles(0);

    Child pbx({PBXSIM, "--pty", "--file", folder.path("lines.txt"), "--interval", "0",
               "--firmware", "2", "--delay", "1500"});
    ASSERT_TRUE(pbx.waitFor("\n")) << pbx.output();
    const std::string pty = pbx.output().substr(0, pbx.output().find('\n'));
    {
        Child service({RIREZORD, "--port", pty, "--baud", "9600", "--firmware", "2", "--once",
                       "--quiet", "3000", folder.root()});
        EXPECT_EQ(service.wait(), 0) << service.output();
    }
    pbx.wait();
    // rirezor takes a log file every 10 s; what waited for the name is published by the next
    // start of the service (the line is gone by then: it ends with exit code 3).
    backend.idle(11000);
    backend.inspect([&] {
        Child service({RIREZORD, "--port", pty, "--once", "--quiet", "100", folder.root()});
        service.wait();
    });
    backend.idle(11000);
    backend.inspect([&] { EXPECT_FALSE(folder.exists(PUBLISHED_LOG_NAME)); });
    scriptQuit();
    EXPECT_EQ(run(), 0);

    std::string expected;
    SubscriberTable subscribers;
    for (const std::string& line : sent) {
        const ChargeRecordBytes r =
            encodeChargeEntry(*decidePbxLine(line, false, subscribers).logEntry());
        expected.append(reinterpret_cast<const char*>(r.data()), r.size());
    }
    EXPECT_TRUE(folder.read("TEST.GEB") == expected)
        << folder.read("TEST.GEB").size() / CHARGE_RECORD_SIZE << " records";
}

TEST_F(ServiceEndToEnd, RirezorIsRefusedThePortWhileRirezordHasIt) {
    std::string pty;
    SerialError error = SerialError::OpenFailed;
    auto pbx = openPseudoTerminal(pty, error);
    ASSERT_NE(pbx, nullptr);
    writeFiles(1);
    Child service({RIREZORD, "--port", pty, "--baud", "9600", "--firmware", "1", folder.root()});
    ASSERT_TRUE(service.waitFor("RTS aktiv")) << service.output();

    config.receivePort = 1;
    writeFiles(1);
    setenv("RIREZOR_COM1", pty.c_str(), 1);
    std::string second;
    backend.inspect([&] {
        const ScreenPosition at = findOnScreen(program.ui, "[7] Serial I/O-Error:");
        if (at.found()) second = screenRow(program.ui, at.row + 1);
    });
    backend.type(" ");
    backend.idle(1000);
    scriptQuit();
    run({"/NOCTS", "/GORTS"});
    unsetenv("RIREZOR_COM1");
    EXPECT_NE(second.find(cp437ToUtf8(cp437("RS232-OPEN: COM1 - Gerät belegt durch Prozess " +
                                            std::to_string(service.pid())))),
              std::string::npos)
        << second;

    kill(service.pid(), SIGTERM);  // a clean stop
    EXPECT_EQ(service.wait(), 0);
    EXPECT_NE(service.output().find("<6>beendet"), std::string::npos) << service.output();
}

TEST_F(ServiceEndToEnd, WithOnceATcpHostThatDoesNotResolveEndsTheStartWithExitCode3) {
    Child service({RIREZORD, "--port", "tcp:nosuchhost.invalid:4001", "--once", folder.root()});
    EXPECT_EQ(service.wait(), 3) << service.output();
    EXPECT_NE(service.output().find("<3>Port tcp:nosuchhost.invalid:4001: Rechner nicht gefunden\n"),
              std::string::npos)
        << service.output();
}

}  // namespace
}  // namespace rz
