// links: rz_acquisition
// The memory extension's replies on the configuration port: the frame decoders (checksum,
// charge and caller records) on a frame taken straight from the input, and a whole operation
// of the link (fetch or delete the charge records or the caller list, download the speed-dial
// numbers) through the serial driver, whose receive ring gets the reply bytes from the input
// each time the program has sent a complete command frame.
//
// Input: one byte of settings, then the replies, each a count byte c and c bytes as they
// arrive (a reply may be cut short, too long or damaged).
//   bits 0-2: the operation (0..4; 5..7 fetch the charge records)   bits 3-4: the PBX model
//   bit 5: the reference month is December (else January)

#include <algorithm>
#include <cstdint>
#include <memory>

#include "acquisition/memory_link.h"
#include "acquisition/memory_records.h"
#include "acquisition/serial_frame_link.h"
#include "acquisition/serial_port.h"
#include "charges/charge_file.h"
#include "fuzz/fuzz_support.h"

namespace rz {
namespace {

/// The memory extension behind the serial line: after every complete command frame the
/// program sends, the next reply of the input arrives in the receive ring.
class ReplyingDevice : public SerialDevice {
  public:
    ReplyingDevice(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    SerialError configure(const LineSettings&) override { return SerialError::None; }
    bool hasFifo() override { return true; }
    void setRts(bool) override {}
    bool ctsActive() override { return true; }
    bool transmitReady() override { return true; }
    bool writeByte(uint8_t byte) override {
        // A frame's first byte is its length; the initialisation is 255 zero bytes.
        if (sent_ == 0) frameLength_ = byte == 0 ? INIT_LINK_LENGTH : byte;
        if (++sent_ == frameLength_) {
            sent_ = 0;
            reply();
        }
        return true;
    }
    void discardInput() override {}
    size_t outputPending() override { return 0; }

  private:
    void reply() {
        if (position_ >= size_) return;
        const size_t announced = data_[position_++];
        const size_t count = std::min(announced, size_ - position_);
        for (size_t i = 0; i < count; ++i) pushByte(ring, data_[position_ + i]);
        position_ += count;
    }

    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
    int sent_ = 0;
    int frameLength_ = 0;
};

/// A clock that moves on by each wait, so that every receive wait runs out at once; no keys.
class SteppingWaiter final : public Waiter {
  public:
    int64_t milliseconds() override { return now_; }
    DateTime now() override { return DateTime{}; }
    bool escapePressed() override { return false; }
    void releaseTimeSlice() override { now_ += 50; }
    void sleepMs(int ms) override { now_ += ms; }

  private:
    int64_t now_ = 0;
};

/// Shows nothing and answers every question with no.
class SilentReporter final : public Reporter {
  public:
    void message(MessageCode, std::string_view) override {}
    bool dosError(int result, std::string_view) override { return result == 0; }
    bool askYesNo(std::string_view, bool) override { return false; }
    void progressLine(std::string_view) override {}
    void progressUpdate(std::string_view) override {}
    void progressMark(char) override {}
};

class SilentDisplay final : public LinkDisplay {
  public:
    void showStep(std::string_view) override {}
    void showEscapeHint() override {}
    void askForConfigurationPort() override {}
};

/// The decoders on one frame as readFrame would store it.
void decodeFrame(const uint8_t* data, size_t size, const ReferenceDate& reference) {
    FrameBlock block{};
    std::copy_n(data, std::min(size, block.size()), block.begin());
    frameChecksumOk(block);
    for (int k = 1; k <= CHARGE_RECORDS_PER_FRAME; ++k) {
        ChargeEntry entry;
        if (decodeChargeRecord(k, block, reference, entry))
            fuzz::require(
                entry.callType == CallType::Memory && entry.number.size() <= CHARGE_NUMBER_CAPACITY,
                "a memory record is of type M with a number that fits the record");
    }
    for (int k = 1; k <= CALLER_RECORDS_PER_FRAME; ++k) {
        CallerEntry entry;
        decodeCallerRecord(k, block, reference, entry);
    }
}

}  // namespace
}  // namespace rz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rz;
    if (size == 0) return 0;
    const uint8_t settings = data[0];
    const ReferenceDate reference{100, settings & 0x20 ? 12 : 1};
    decodeFrame(data + 1, size - 1, reference);

    fuzz::enterEmptyFolder();
    SteppingWaiter waiter;
    SilentReporter reporter;
    SilentDisplay display;
    SerialPort serial;
    serial.ports[0].present = true;
    serial.device = std::make_unique<ReplyingDevice>(data + 1, size - 1);
    SerialFrameLink port(waiter, serial, 1);
    bool connectedToPrinterPort = false;
    LogIntakeState intake;
    CallerList callers;
    SpeedDialDirectory directory;
    directory.entries.resize(SPEED_DIAL_ENTRIES + 1);
    directory.entries[1].number = "0301234567";
    directory.entries[200].number = "08912345678901234";
    directory.directoryParts = PART_ONE | PART_TWO;
    MemoryLink link(waiter, reporter, display, port, connectedToPrinterPort, intake, callers,
                    directory);
    link.pbxModel = static_cast<uint8_t>(settings >> 3 & 0x03);
    link.reference = reference;
    const int operation = settings & 0x07;
    runMemoryOperation(link, static_cast<MemoryOperation>(operation <= 4 ? operation : 0));
    fuzz::require(callers.callerCount >= 0 && callers.callerCount <= MAX_CALLERS,
                  "the caller list stays within its 75 entries");
    orderCallerList(callers);
    std::vector<ChargeEntry> logged;
    if (fileExists(RECEIVE_LOG_NAME))
        fuzz::require(readChargeFile(RECEIVE_LOG_NAME, logged) == IO_OK,
                      "the receive log reads back");
    return 0;
}
