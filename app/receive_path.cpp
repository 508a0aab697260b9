#include "app/receive_path.h"

#include "acquisition/pbx_presence_window.h"
#include "acquisition/program_line_effects.h"
#include "acquisition/serial_port.h"
#include "app/rts_control.h"
#include "base/message_code.h"
#include "platform/keyboard.h"
#include "platform/printer_port.h"
#include "reports/printer_output.h"
#include "ui/beep.h"
#include "ui/error_catalog.h"
#include "ui/key_input.h"
#include "ui/message_window.h"
#include "ui/mouse_layer.h"
#include "ui/screen.h"
#include "ui/time_slice.h"
#include "ui/ui.h"
#include "ui/ui_reporter.h"
#include "ui/window.h"

namespace rz {

namespace {

constexpr int DATA_BITS = 8;
constexpr int STOP_BITS = 1;
constexpr char NO_PARITY = 'N';

// The driver leaves its failures to the caller; a port that could not be opened would
// otherwise stay silent for the whole run, as no byte ever arrives to report it.
void reportSerialError(Program& p) {
    if (!p.serial.serialErrorFlag) return;
    showMessage(p.ui, MessageCode::SerialError, p.serial.serialErrorText);
    p.serial.serialErrorFlag = false;
    p.serial.serialErrorText.clear();
}

void installAndConfigure(Program& p, int port, int irq, unsigned baud) {
    installPort(p.serial, port, irq);
    if (!p.serial.serialErrorFlag)
        configurePort(p.serial, port, baud, DATA_BITS, STOP_BITS, NO_PARITY);
    reportSerialError(p);
}

}  // namespace

void startReceivePort(Program& p) {
    p.printer.targets = printerTargetsFromEnvironment();
    p.serial.serialErrorFlag = false;
    p.serial.serialErrorText.clear();
    if (receivesFromComPort(p))
        installAndConfigure(p, p.config.receivePortInEffect, p.config.comIrqInEffect,
                            p.config.record.baudRate);
}

void switchRtsOn(Program& p) {
    if (!receivesFromComPort(p)) return;
    const int port = p.config.receivePortInEffect;
    // checkPbxPresent clears rtsPromptPending when the user had to be asked: then RTS simply
    // goes on.
    if (!checkPbxPresent(p.ui, p.serial, port, p.receive.ctsCheckEnabled,
                         p.receive.rtsPromptPending))
        return;
    if (p.receive.rtsPromptPending && p.receive.rtsControlEnabled && !p.receive.configPortOnly)
        showRtsControl(p.ui, p.serial, port);
    else
        setRts(p.serial, port, true);
    p.receive.rtsPromptPending = false;
}

bool receivePbxLines(Program& p) {
    if (!receivesFromComPort(p)) return false;
    const std::string fileBefore = p.store.chargeFileName;
    const std::uint16_t countBefore = p.store.totalCount();
    // One job per line, so that the printer is free between two calls; on "RIREZOR.PRN" each
    // line is added to the file, as paper keeps every line.
    const PrinterEcho echo = [&p](Ui& ui, std::string_view text) {
        UiReporter reporter(ui);
        if (!openPrinterOutput(reporter, p.printer, p.config.printerDevice,
                               p.config.record.printerPort, FileJob::Append))
            return;
        writeText(p.printer, text);
        closePrinterOutput(reporter, p.printer);
    };
    PbxLineContext line{p.ui,    p.serial,      p.pbxLine,   p.receive, p.config.record,
                        p.store, p.subscribers, p.directory, p.intake,  &p.receiveProtocolTable,
                        echo};
    // The bytes that came before the line went away are taken first; then the loss is shown.
    while (dataAvailable(p.serial)) processPbxLine(line);
    if (takeLineLost(p.serial)) processPbxLine(line);
    showCountedDamagedLines(line);
    return p.store.totalCount() != countBefore || p.store.chargeFileName != fileBefore;
}

void restartReceivePort(Program& p, const PortChange& change) {
    if (change.oldPort != 0) removePort(p.serial, change.oldPort, change.oldIrq);
    if (change.newPort != 0) installAndConfigure(p, change.newPort, change.newIrq, change.baudRate);
}

void showExitReminder(Program& p) {
    if (!receivesFromComPort(p) || !p.receive.rtsControlEnabled || p.receive.configPortOnly) return;
    Ui& ui = p.ui;
    const int port = p.config.receivePortInEffect;
    openWindow(ui,
               {.foreground = 0, .background = 14, .left = 15, .top = 5, .right = 65, .bottom = 8},
               FRAME_PLAIN, "Erinnerung");
    writeLine(ui.screen, "");
    writeCentredLine(ui, "Bitte vergessen Sie nicht Ihre Anlage");
    writeCentredLine(ui, "jetzt wieder vom PC zu trennen!");
    // Keys typed before the reminder appeared do not end it.
    flushKeys(ui.keyboard);
    clearMousePresses(ui);
    while (ctsActive(p.serial, port)) {
        mouseButtonsToKeys(ui);
        releaseTimeSlice(ui);
        if (keyPressed(ui)) break;
    }
    flushKeys(ui.keyboard);
    if (ui.settings.soundOn) beepHigh(ui);
    closeWindow(ui);
}

void removeReceivePort(Program& p) {
    if (receivesFromComPort(p))
        removePort(p.serial, p.config.receivePortInEffect, p.config.comIrqInEffect);
}

}  // namespace rz
