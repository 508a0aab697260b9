#include "acquisition/program_line_effects.h"

#include <optional>

#include "acquisition/internal_sums_window.h"
#include "acquisition/pbx_line_effects.h"
#include "acquisition/pbx_line_kinds.h"
#include "acquisition/pbx_window.h"
#include "acquisition/ui_waiter.h"
#include "base/message_code.h"
#include "charges/charge_file.h"
#include "platform/cp437.h"
#include "ui/error_catalog.h"
#include "ui/key_input.h"
#include "ui/message_window.h"
#include "ui/printer_text.h"
#include "ui/screen.h"
#include "ui/ui.h"
#include "ui/ui_reporter.h"
#include "ui/window.h"

namespace rz {
namespace {

constexpr int NOTICE_BOTTOM = 10;
constexpr int NOTICE_SECONDS = 15;
constexpr int NO_QUESTION_PAUSE_MS = 500;

void echoToPrinter(PbxLineContext& c, const std::string& line) {
    if (!c.receive.parallelPrint || !c.receive.connectedToPrinterPort || !c.printEcho) return;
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

// The window "Datenempfang aus Geb.-Speicher", left open: with a charge file it asks whether the
// data gathered so far is to be emptied (the answer), without one it only shows for a moment.
bool askToEmptyForMemoryPrintout(Ui& ui, bool haveChargeFile) {
    openPbxWindow(ui, NOTICE_BOTTOM, "Datenempfang aus Geb.-Speicher");
    writeLine(ui.screen, "");
    writeCentredLine(ui, cp437("Datenempfang aus Gebührenspeicher!"));
    if (!haveChargeFile) {
        ui.backend.present(ui.screen.image);
        ui.backend.sleepMs(NO_QUESTION_PAUSE_MS);
        return false;
    }
    writeCentredLine(ui, "Sollen die bisher im Programm gesammelten");
    writeCentred(ui, cp437("Daten gelöscht werden [J/N] ? "));
    return waitForYesNoKey(ui);
}

// Empties the current charge file and the store; a file that cannot be emptied is shown and
// no longer the current one.
void emptyChargeFile(Ui& ui, EntryStore& store) {
    const std::string name = store.chargeFileName;
    if (showDosError(ui, createChargeFile(name), name)) {
        emptyEntryStore(store);
    } else {
        store.chargeFileName.clear();
    }
}

// The program's effects of a line: windows for what needs the user, "RIREZOR.LOG" for entries.
class ProgramLineEffects final : public PbxLineEffects {
  public:
    explicit ProgramLineEffects(PbxLineContext& c) : c_(c), reporter_(c.ui), waiter_(c.ui) {}

    Reporter& reporter() override { return reporter_; }
    Waiter& waiter() override { return waiter_; }
    DamagedLines& damagedLines() override { return c_.state.damaged; }
    ReceiveProtocolContext receiveProtocol() override {
        return {c_.config.receiveProtocol, c_.directory, c_.config, c_.dbaseProtocol};
    }
    void showDamaged(const PbxLineDecision& d) override {
        if (d.repaired) reporter_.message(MessageCode::TransmissionRestored);
        if (d.charge && d.charge->fieldFailed) reporter_.message(MessageCode::DamagedRecord);
        if (d.kind == PbxLineKind::Unrecognised)
            reporter_.message(MessageCode::PbxAnswerNotUnderstood, d.line);
    }
    void entry(const ChargeEntry& entry, const std::string&) override {
        appendToReceiveLog(reporter_, c_.intake, entry);
    }
    void subscriberSum(const std::string& line) override {
        InternalSumsContext sums{c_.store, c_.subscribers, c_.config.currencySymbol, c_.intake,
                                 c_.state.takeWaitingData};
        showSubscriberSum(c_.ui, sums, line);
    }
    void pbxSum(const std::string& line) override { showPbxSum(c_.ui, line); }
    void notice(const std::string& line) override { showNotice(c_.ui, line); }
    void memoryHeader(const std::string&) override {
        // A fault in emptying is shown over the question's window, which closes after it.
        if (askToEmptyForMemoryPrintout(c_.ui, !c_.store.chargeFileName.empty()))
            emptyChargeFile(c_.ui, c_.store);
        closeWindow(c_.ui);
    }

  private:
    PbxLineContext& c_;
    UiReporter reporter_;
    UiWaiter waiter_;
};

}  // namespace

void processPbxLine(PbxLineContext& c) {
    ProgramLineEffects effects(c);
    Reporter& reporter = effects.reporter();
    if (c.serial.serialErrorFlag) {
        reporter.message(MessageCode::SerialError, c.serial.serialErrorText);
        c.serial.serialErrorFlag = false;
        return;
    }
    const PbxLineRead read = readPbxLine(effects.waiter(), c.serial, c.config.firmwareVersion);
    if (read.configPortSign && c.receive.connectedToPrinterPort) {
        reporter.message(MessageCode::ConfigPortConnected);
        c.receive.connectedToPrinterPort = false;
    }
    c.state.lastPbxLine = read.line;
    if (c.serial.serialErrorFlag || read.line.empty()) return;
    echoToPrinter(c, read.line);

    const PbxLineDecision d = decidePbxLine(read.line, c.state.memoryTransferActive, c.subscribers);
    c.state.lastPbxLine = d.line;
    c.state.memoryTransferActive = d.memoryTransferActive;
    applyPbxLine(d, effects);
}

void showCountedDamagedLines(PbxLineContext& c) {
    UiReporter reporter(c.ui);
    reportCountedDamagedLines(reporter, c.state.damaged, c.ui.backend.milliseconds());
}

}  // namespace rz
