// The PBX's printer-port output: bytes in the serial receive ring, read line by line with the
// reader of firmware 1 or 2 and handled by processPbxLine (classification, repair, charge and
// memory lines into "RIREZOR.LOG", sums, notices, receive protocol files).
//
// Input: one byte of settings, then the received bytes (as many as the ring holds).
//   bit 0: firmware 2 (else 1)          bit 1: a memory printout is already coming in
//   bit 2: parallel print               bits 3-4: receive protocol (0 off, 1 dBase, 2 text)
//   bit 5: questions are answered yes   bit 6: a current charge file with one entry

#include <cstdint>
#include <memory>
#include <string>

#include "acquisition/program_line_effects.h"
#include "app/protocol_table.h"
#include "charges/charge_file.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/fake_serial_device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rz;
    if (size == 0) return 0;
    const uint8_t settings = data[0];
    fuzz::enterEmptyFolder();
    fuzz::FuzzUi f(32, settings & 0x20 ? 'j' : 'n');

    SerialPort serial;
    serial.device = std::make_unique<RingOnlyDevice>();
    for (size_t i = 1; i < size && pushByte(serial.device->ring, data[i]); ++i) {
    }
    ConfigRecord config = defaultConfigRecord();
    config.firmwareVersion = settings & 0x01 ? 2 : 1;
    config.receiveProtocol = static_cast<uint8_t>(settings >> 3 & 0x03);
    EntryStore store;
    if (settings & 0x40) {
        store.chargeFileName = "FUZZ.GEB";
        ChargeEntry entry;
        entry.subscriber = 21;
        entry.number = "0301234567";
        fuzz::require(appendChargeEntries(store.chargeFileName, {entry}) == IO_OK,
                      "the charge file is written");
    }
    SubscriberTable subscribers;
    SpeedDialDirectory directory;
    directory.entries.resize(SPEED_DIAL_ENTRIES + 1);
    directory.entries[1] = {"301234567", "Berlin" + std::string(1, NAME_END)};
    directory.directoryParts = PART_ONE | PART_TWO;
    LogIntakeState intake;
    PbxLineState state;
    state.memoryTransferActive = (settings & 0x02) != 0;
    ReceiveFlags receive;
    receive.parallelPrint = (settings & 0x04) != 0;
    DbfProtocolTable table;
    std::string printed;
    PbxLineContext context{f.ui,
                           serial,
                           state,
                           receive,
                           config,
                           store,
                           subscribers,
                           directory,
                           intake,
                           &table,
                           [&](Ui&, std::string_view text) { printed += text; }};
    fuzz::runHeadless([&] {
        // Every call takes at least one byte or ends a line with an error, which the next call
        // shows: the loop ends.
        while (dataAvailable(serial) || serial.serialErrorFlag) processPbxLine(context);
    });
    std::vector<ChargeEntry> logged;
    fuzz::require(
        !fileExists(RECEIVE_LOG_NAME) || readChargeFile(RECEIVE_LOG_NAME, logged) == IO_OK,
        "the receive log reads back");
    return 0;
}
