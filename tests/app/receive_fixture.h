#pragma once
// Receiving on COM1 through a scripted line: the test stands in for the reader thread and
// fills the receive ring itself, sets CTS and reads back what the program did with RTS.
// ReceivingMenuTest is a menu test whose program has opened that line as its start does.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "acquisition/serial_port.h"
#include "app/receive_path.h"
#include "platform/serial_device.h"
#include "platform/serial_ring.h"
#include "tests/app/menu_fixture.h"
#include "tests/app/program_fixture.h"
#include "tests/support/com1_config.h"

namespace rz {

struct ScriptedLine : SerialDevice {
    bool rts = true;  // as a freshly opened terminal device has it
    std::vector<bool> rtsCalls;
    bool cts = true;
    int inputDiscards = 0;
    LineSettings configured{0, 0, 0, ' '};
    bool* closedWithRts = nullptr;  // receives the RTS state when the line is closed

    ~ScriptedLine() override {
        if (closedWithRts != nullptr) *closedWithRts = rts;
    }
    SerialError configure(const LineSettings& settings) override {
        configured = settings;
        return SerialError::None;
    }
    bool hasFifo() override { return false; }
    void setRts(bool on) override {
        rts = on;
        rtsCalls.push_back(on);
    }
    bool ctsActive() override { return cts; }
    bool transmitReady() override { return true; }
    bool writeByte(uint8_t) override { return true; }
    void discardInput() override { ++inputDiscards; }
    size_t outputPending() override { return 0; }

    /// Bytes as the reader thread would have stored them.
    void receive(std::string_view bytes) {
        for (const char c : bytes) ASSERT_TRUE(pushByte(ring, static_cast<uint8_t>(c)));
    }
};

/// COM1..COM4 all present; opening one gives a new ScriptedLine (line points to the last one),
/// or fails with openError.
struct ScriptedPorts {
    explicit ScriptedPorts(SerialPort& serial) {
        for (SerialPortEntry& entry : serial.ports) entry.present = true;
        serial.openDevice = [this](const SerialDeviceSetting& setting, SerialError& error, int&) {
            openedPaths.push_back(setting.path);
            error = openError;
            if (openError != SerialError::None) return std::unique_ptr<SerialDevice>();
            auto fake = std::make_unique<ScriptedLine>();
            fake->closedWithRts = &lastClosedWithRts;
            line = fake.get();
            return std::unique_ptr<SerialDevice>(std::move(fake));
        };
    }
    ScriptedLine* line = nullptr;
    SerialError openError = SerialError::None;
    std::vector<std::string> openedPaths;
    bool lastClosedWithRts = true;
};

/// Receiving on COM1 at 9600 baud (IRQ 4), opened by startReceivePort; line is that port.
class ReceivingMenuTest : public MenuTest {
  protected:
    ReceivingMenuTest() {
        program.config.receivePortInEffect = 1;
        program.config.comIrqInEffect = 4;
        program.config.record.baudRate = 9600;
        startReceivePort(program);
        line = ports.line;
    }

    ScriptedPorts ports{program.serial};
    ScriptedLine* line = nullptr;
};

/// Sets an environment variable for the life of the object and restores it afterwards.
class EnvironmentSetting {
  public:
    EnvironmentSetting(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentSetting() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }
    EnvironmentSetting(const EnvironmentSetting&) = delete;
    EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

  private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

/// The whole program receiving on COM1 at 4800 baud through a ScriptedLine (ports.line once it
/// has started); the COM1 setting names an address the scripted ports never open.
class ScriptedCom1Test : public ProgramTest {
  protected:
    ScriptedCom1Test() { receiveOnCom1(config, 4800); }
    EnvironmentSetting com1{"RIREZOR_COM1", "tcp:127.0.0.1:9"};
    ScriptedPorts ports{program.serial};
};

}  // namespace rz
