#include "acquisition/pbx_line_parser.h"

#include <optional>

#include "acquisition/internal_sums.h"
#include "acquisition/pbx_line_kinds.h"
#include "acquisition/pbx_window.h"
#include "charges/charge_file.h"
#include "platform/cp437.h"
#include "ui/printer_text.h"
#include "ui/error_catalog.h"
#include "ui/message_window.h"
#include "ui/screen.h"
#include "ui/system_services.h"
#include "ui/ui_reporter.h"
#include "ui/window.h"

namespace rz {
namespace {

constexpr int NOTICE_BOTTOM = 10;
constexpr int NOTICE_SECONDS = 15;
constexpr int NO_QUESTION_PAUSE_MS = 500;

void echoToPrinter(PbxLineContext& c, const std::string& line) {
    if (!c.parallelPrint || !c.connectedToPrinterPort || !c.printEcho) return;
    // Each line on a line of its own on paper; what the PBX sent never acts as a printer code.
    c.printEcho(c.ui, ECHO_INDENT + printableText(line) + "\r\n");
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

}  // namespace

void processPbxLine(PbxLineContext& c) {
    Ui& ui = c.ui;
    UiReporter reporter(ui);
    UiWaiter waiter(ui);
    if (c.serial.serialErrorFlag) {
        reporter.message(MessageCode::SerialError, c.serial.serialErrorText);
        c.serial.serialErrorFlag = false;
        return;
    }
    const PbxLineRead read = readPbxLine(waiter, c.serial, c.config.firmwareVersion);
    if (read.configPortSign && c.connectedToPrinterPort) {
        reporter.message(MessageCode::ConfigPortConnected);
        c.connectedToPrinterPort = false;
    }
    c.state.lastPbxLine = read.line;
    if (c.serial.serialErrorFlag || read.line.empty()) return;
    echoToPrinter(c, read.line);

    const PbxLineDecision d = decidePbxLine(read.line, c.state.memoryTransferActive, c.subscribers);
    c.state.lastPbxLine = d.line;
    c.state.memoryTransferActive = d.memoryTransferActive;
    // A repaired line or one with failed fields is damaged as one not understood: its entry is
    // stored all the same, but a stream of them must not hold reception in message windows.
    const bool showDamage =
        d.damaged() &&
        keepDamagedLine(reporter, c.state.damaged, waiter.milliseconds(), waiter.now(), read.line);
    if (d.repaired && showDamage) reporter.message(MessageCode::TransmissionRestored);
    if (d.charge) {
        if (d.charge->fieldFailed && showDamage) reporter.message(MessageCode::DamagedRecord);
        writeReceiveProtocol(reporter, waiter,
                             {c.config.receiveProtocol, c.directory, c.config, c.dbaseProtocol},
                             d.charge->protocol);
    }
    if (const std::optional<ChargeEntry> entry = d.logEntry())
        appendToReceiveLog(reporter, c.intake, *entry);
    switch (d.kind) {
        case PbxLineKind::SubscriberSum: {
            InternalSumsContext sums{c.store, c.subscribers, c.config.currencySymbol, c.intake,
                                     c.state.takeWaitingData};
            showSubscriberSum(ui, sums, d.line);
            break;
        }
        case PbxLineKind::PbxSum:
            showPbxSum(ui, d.line);
            break;
        case PbxLineKind::Notice:
            showNotice(ui, d.line);
            break;
        case PbxLineKind::MemoryHeader:
            startMemoryPrintout(ui, c.store);
            break;
        case PbxLineKind::Unrecognised:
            if (showDamage) reporter.message(MessageCode::PbxAnswerNotUnderstood, d.line);
            c.serial.serialErrorFlag = false;
            break;
        default:  // charge and memory lines are in the receive log; the rest needs nothing
            break;
    }
}

void showCountedDamagedLines(PbxLineContext& c) {
    UiReporter reporter(c.ui);
    reportCountedDamagedLines(reporter, c.state.damaged, c.ui.backend.milliseconds());
}

}  // namespace rz
