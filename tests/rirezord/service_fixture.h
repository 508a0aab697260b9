#pragma once
// The service on a pseudo-terminal whose other side the test writes as the PBX, with its log
// read back line by line.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/text_format.h"
#include "platform/serial_device.h"
#include "rirezord/service_options.h"
#include "rirezord/spool.h"
#include "tests/support/temp_folder.h"

namespace rz {

inline const std::string RIREZORD = std::string(RZ_BINARY_DIR) + "/rirezord";

/// A G line of subscriber 21 whose units are n (a record that says which line it came from).
inline std::string numberedLine(int n) {
    return " G  21 | 03.02.97  14:05 | 0301234567       |" + rightAligned(std::to_string(n), 5) +
           " |     1,45";
}

class ServiceFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        SerialError error = SerialError::OpenFailed;
        pbx = openPseudoTerminal(options.portName, error);
        ASSERT_NE(pbx, nullptr);
        options.port.path = options.portName;
        options.folder = folder.root();
        options.firmware = 1;
        options.baud = 9600;
    }
    /// Sends a line with the line end of firmware 1.
    void send(const std::string& line) {
        for (const char c : line + std::string("\n\r\0", 3))
            ASSERT_TRUE(pbx->writeByte(static_cast<uint8_t>(c)));
    }
    /// The units of the records in the published log file, which is then taken away.
    std::vector<int> take();
    /// Runs the disabled test childTest of this test program in a process of its own (a fork
    /// alone of a program with threads may hang in the child), with the port, the folder, the
    /// step and the settings of environment; sends lines 1..6 one at a time, each waited for,
    /// until the child is gone (rirezor takes the first batch), and kills it should the step
    /// not have come. The child's log.
    std::string runKilledChild(const std::string& childTest, SpoolStep step,
                               const std::vector<std::pair<std::string, std::string>>& environment);

    TempFolder folder;
    std::unique_ptr<SerialDevice> pbx;
    ServiceOptions options;
    std::vector<int> taken;
};

/// In the child that runKilledChild starts: the service of the port and folder the environment
/// names, with the settings of options otherwise, killed the second time the step the
/// environment names is done (so that one batch went through before). False outside such a
/// child.
bool runServiceUntilKilled(ServiceOptions options);

/// A program started in the background with its standard output and error on a pipe; killed
/// at the end of the test should it still run.
class Child {
  public:
    explicit Child(const std::vector<std::string>& command);
    ~Child();
    /// Reads output until it contains text (10 s at most).
    bool waitFor(const std::string& text);
    /// Waits for the end, limitMs at most: a program still running then is killed and the test
    /// fails. The exit code; -1 when it was killed.
    int wait(int limitMs = 30000);
    pid_t pid() const { return pid_; }
    const std::string& output() const { return output_; }

  private:
    int err_[2] = {-1, -1};
    pid_t pid_ = -1;
    std::string output_;
};

/// The lines of a log text, one entry each.
std::vector<std::string> logLines(const std::string& text);

/// Everything readable from fd until it is closed at the other end.
std::string readAll(int fd);

}  // namespace rz
