#include "acquisition/pbx_line_parser.h"

#include <optional>

#include "acquisition/internal_sums.h"
#include "acquisition/pbx_line_kinds.h"
#include "acquisition/pbx_window.h"
#include "charges/charge_file.h"
#include "platform/cp437.h"
#include "ui/error_catalog.h"
#include "ui/message_window.h"
#include "ui/screen.h"
#include "ui/system_services.h"
#include "ui/window.h"

namespace rz {
namespace {

constexpr int MESSAGE_SERIAL_ERROR = 7;
constexpr int MESSAGE_NOT_UNDERSTOOD = 40;
constexpr int MESSAGE_RESTORED = 220;
constexpr int MESSAGE_BAD_RECORD = 260;
constexpr int MESSAGE_CONFIG_PORT = 306;
constexpr int FIRST_ESCAPED_FIRMWARE = 2;
constexpr int NOTICE_BOTTOM = 10;
constexpr int NOTICE_SECONDS = 15;
constexpr int NO_QUESTION_PAUSE_MS = 500;

std::string readPbxLine(PbxLineContext& c) {
    std::string line = c.config.firmwareVersion >= FIRST_ESCAPED_FIRMWARE
                           ? readEscapedLine(c.ui, c.serial)
                           : readLine(c.ui, c.serial);
    if (line.size() > PBX_LINE_CAPACITY) line.resize(PBX_LINE_CAPACITY);
    if (c.config.firmwareVersion >= FIRST_ESCAPED_FIRMWARE &&
        line == std::string(1, CONFIG_PORT_SIGN)) {
        line.clear();
        if (c.connectedToPrinterPort) {
            showMessage(c.ui, MESSAGE_CONFIG_PORT);
            c.connectedToPrinterPort = false;
        }
    }
    line.erase(0, line.find_first_not_of('\0'));  // filler after the previous line end
    return line;
}

void echoToPrinter(PbxLineContext& c, const std::string& line) {
    if (!c.parallelPrint || !c.connectedToPrinterPort || !c.printEcho) return;
    // Each line on a line of its own on paper.
    c.printEcho(c.ui, ECHO_INDENT + line + "\r\n");
}

void takeChargeLine(PbxLineContext& c, std::string& line) {
    alignChargeLine(line);
    const ParsedChargeLine parsed = parseChargeLine(line, c.subscribers);
    if (parsed.fieldFailed) showMessage(c.ui, MESSAGE_BAD_RECORD);
    writeReceiveProtocol(c.ui, {c.config.receiveProtocol, c.directory, c.config, c.dbaseProtocol},
                         parsed.protocol);
    appendToReceiveLog(c.ui, c.intake, parsed.entry);
}

void showNotice(Ui& ui, std::string notice) {
    if (const size_t at = notice.find("Drucker"); at != std::string::npos)
        notice.replace(at, 7, "PC");
    openPbxWindow(ui, NOTICE_BOTTOM, "Hinweis von der TK-Anlage");
    writeLine(ui.screen, "");
    writeCentred(ui, notice);
    waitForKey(ui, NOTICE_SECONDS);
    closeWindow(ui);
}

void startMemoryPrintout(Ui& ui, EntryStore& store) {
    openPbxWindow(ui, NOTICE_BOTTOM, "Datenempfang aus Geb.-Speicher");
    writeLine(ui.screen, "");
    writeCentredLine(ui, cp437("Datenempfang aus Gebührenspeicher!"));
    if (store.chargeFileName.empty()) {
        ui.backend.present(ui.screen.image);
        ui.backend.sleepMs(NO_QUESTION_PAUSE_MS);
    } else {
        writeCentredLine(ui, "Sollen die bisher im Programm gesammelten");
        writeCentred(ui, cp437("Daten gelöscht werden [J/N] ? "));
        if (waitForYesNoKey(ui)) {
            const std::string name = store.chargeFileName;
            if (showDosError(ui, createChargeFile(name), name)) {
                emptyEntryStore(store);
            } else {
                store.chargeFileName.clear();
            }
        }
    }
    closeWindow(ui);
}

// The kind of an unrecognised line after the repair; message 220 when it was repaired.
PbxLineKind repaired(Ui& ui, std::string& line) {
    const std::optional<PbxLineKind> kind = repairPbxLine(line);
    if (!kind) return PbxLineKind::Unrecognised;
    showMessage(ui, MESSAGE_RESTORED);
    return *kind;
}

}  // namespace

void processPbxLine(PbxLineContext& c) {
    Ui& ui = c.ui;
    if (c.serial.serialErrorFlag) {
        showMessage(ui, MESSAGE_SERIAL_ERROR, c.serial.serialErrorText);
        c.serial.serialErrorFlag = false;
        return;
    }
    std::string& line = c.state.lastPbxLine;
    line = readPbxLine(c);
    if (c.serial.serialErrorFlag || line.empty()) return;
    echoToPrinter(c, line);

    bool& memoryTransfer = c.state.memoryTransferActive;
    PbxLineKind kind = classifyPbxLine(line, memoryTransfer);
    if (kind == PbxLineKind::Unrecognised) kind = repaired(ui, line);
    switch (kind) {
        case PbxLineKind::ChargeG:
        case PbxLineKind::ChargeK:
        case PbxLineKind::ChargeV:
            takeChargeLine(c, line);
            break;
        case PbxLineKind::SubscriberSum: {
            InternalSumsContext sums{c.store, c.subscribers, c.config.currencySymbol, c.intake,
                                     c.state.takeWaitingData};
            showSubscriberSum(ui, sums, line);
            memoryTransfer = false;
            break;
        }
        case PbxLineKind::PbxSum:
            showPbxSum(ui, line);
            memoryTransfer = false;
            break;
        case PbxLineKind::FormFeed:
            break;
        case PbxLineKind::ReportLine:
            memoryTransfer = false;
            break;
        case PbxLineKind::Notice:
            showNotice(ui, line);
            memoryTransfer = false;
            break;
        case PbxLineKind::MemoryHeader:
            memoryTransfer = true;
            startMemoryPrintout(ui, c.store);
            break;
        case PbxLineKind::MemoryLine:
            stripMemoryLineFiller(line);
            appendToReceiveLog(ui, c.intake, parseMemoryLine(line));
            break;
        case PbxLineKind::Unrecognised:
            showMessage(ui, MESSAGE_NOT_UNDERSTOOD, line);
            c.serial.serialErrorFlag = false;
            break;
    }
}

}  // namespace rz
