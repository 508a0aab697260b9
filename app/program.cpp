#include "app/program.h"

#include "acquisition/log_intake.h"
#include "acquisition/memory_link.h"
#include "acquisition/memory_link_window.h"
#include "acquisition/serial_frame_link.h"
#include "acquisition/ui_waiter.h"
#include "app/command_line.h"
#include "app/configuration.h"
#include "app/heap_error.h"
#include "app/list_view.h"
#include "app/main_loop.h"
#include "app/new_data.h"
#include "app/receive_path.h"
#include "charges/entry_marks.h"
#include "charges/filter_bounds.h"
#include "charges/view.h"
#include "directory/directory_index.h"
#include "directory/directory_save_window.h"
#include "directory/speed_dial_file.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "ui/ask_yes_no.h"
#include "ui/beep.h"
#include "ui/error_catalog.h"
#include "ui/file_chooser.h"
#include "ui/mouse_layer.h"
#include "ui/os_detection.h"
#include "ui/screen.h"
#include "ui/ui.h"
#include "ui/ui_clock.h"
#include "ui/ui_reporter.h"
#include "ui/window.h"

namespace rz {

namespace {

constexpr std::uint8_t DIRECTORY_FILE_ATTRIBUTES = 0x21;  // read-only files are included
constexpr int EXIT_FATAL = 1;  // a start-up file the program cannot go on without
constexpr int MOUSE_LEFT_PIXEL = 8;
constexpr int MOUSE_RIGHT_PIXEL = 631;
constexpr int MOUSE_TOP_PIXEL = 8;

std::string titleText(const Program& p) {
    return cp437("Gebührenauswertung für ") + p.config.pbxDisplayName + " (" + p.ui.system.osName +
           ")";
}

// A folder without any charge file: the first start there. On yes an empty charge file is
// created (an existing one of that name, which the chooser passed over as read-only, is left
// as it is); the name to load, or empty on no, which ends the start as before.
std::string offerFirstChargeFile(Ui& ui) {
    if (!askYesNo(ui, cp437("Keine Gebührendatei gefunden. EURACOM.GEB anlegen (J/N) ?"),
                  ui.settings.soundOn))
        return {};
    const std::string name = DEFAULT_CHARGE_FILE_NAME;
    if (!fileExists(name)) {
        DosFile file;
        int result = file.open(name, OpenMode::Create);
        if (result == IO_OK) result = file.close();
        showDosError(ui, result, name);  // loading the name then ends the start
    }
    return name;
}

void clearWorkArea(Ui& ui) {
    setWindow(ui.screen, 5, 5, 75, screenRows(ui.screen) - 3);
    setTextColour(ui.screen, ui.settings.mainTextColour);
    setBackgroundColour(ui.screen, ui.settings.mainBackgroundColour);
    clearWindow(ui.screen);
}

}  // namespace

void startProgram(Program& p, const std::vector<std::string>& arguments) {
    Ui& ui = p.ui;
    detectOs(ui);
    mouseInit(ui);
    p.serial.ports = scanSerialPorts();
    p.intake.nextPollTime = secondsOfYear(ui) + LOG_POLL_SECONDS;
    // A sum line compares with what the store holds: calls received just before it, still
    // waiting in the receive log, have to be in it first.
    p.pbxLine.takeWaitingData = [&p] { takeWaitingData(p); };
    setWindow(ui.screen, 1, 1, SCREEN_COLUMNS, screenRows(ui.screen));
    clearWindow(ui.screen);

    parseCommandLine(p, arguments);
    const ConfigLoad config = startConfiguration(ui, p.config, p.filters, p.groups, p.subscribers);
    if (config == ConfigLoad::ChecksumWrong || config == ConfigLoad::Unreadable)
        closeUi(ui, EXIT_FATAL);
    refreshCostSettings(p);
    computeFilterBounds(p.filters);
    if (p.config.record.videoHiRes) setTextMode(ui, true);
    const int rows = screenRows(ui.screen);
    p.list.listRows = listRowsFor(rows);
    drawTitleLine(p);

    mouseReset(ui);
    setMouseSpeed(ui, p.config.record.mouseSensitivity, p.config.record.mouseSensitivity);
    setMouseRange(ui, MOUSE_LEFT_PIXEL, MOUSE_TOP_PIXEL, MOUSE_RIGHT_PIXEL, (rows - 3) * 8);

    const EntryStoreHooks hooks = entryStoreHooks(p);
    takeLogFile(ui, p.intake, p.store, true, hooks.chooseFile);
    loadDirectory(p.reporter, p.directory, p.config.record.pbxModel,
                  chooseFile(ui, "*.KWZ", DIRECTORY_FILE_ATTRIBUTES));
    EntryStoreHooks firstStart = hooks;
    firstStart.chooseFile = [&p, &hooks](std::string_view mask, std::uint8_t attributes) {
        std::string name = hooks.chooseFile(mask, attributes);
        return name.empty() ? offerFirstChargeFile(p.ui) : name;
    };
    if (loadChargeFile(p.reporter, p.store, p.subscribers, true, firstStart) != ChargeLoad::Loaded)
        endWithoutChargeFile(p);
    clearWorkArea(ui);
    drawListHeader(p);
    rebuildListView(p);
    // The tone lasts a while: the main screen is on the terminal before it, not behind it. The
    // port is opened after the tone, so that the tone of a port error still follows it.
    drawMainScreen(p);
    ui.backend.present(ui.screen.image);
    if (ui.settings.soundOn) beepHigh(ui);
    startReceivePort(p);
}

void runProgram(Backend& backend, const std::vector<std::string>& arguments) {
    Program program(backend);
    runProgram(program, arguments);
}

void runProgram(Program& program, const std::vector<std::string>& arguments) {
    HeapErrorScope heapErrors(program.ui);
    startProgram(program, arguments);
    runMainLoop(program);
}

void drawTitleLine(Program& p) {
    drawMainFrame(p.ui, titleText(p), PROGRAM_VERSION);
}

void quitProgram(Program& p) {
    Ui& ui = p.ui;
    offerDirectorySave(ui, p.directory, p.config.record.pbxModel);
    if (p.config.configChanged &&
        askYesNo(ui, cp437("Konfiguration/Projekt geändert. Speichern (J/N) ? "),
                 ui.settings.soundOn))
        saveConfigurationWithNotice(ui, p.config, p.filters, p.groups, p.subscribers);
    releaseEntries(p.store);
    releaseDirectory(p.directory);
    showExitReminder(p);
    removeReceivePort(p);
    closeUi(ui, 0);
}

EntryStoreHooks entryStoreHooks(Program& p) {
    EntryStoreHooks hooks;
    hooks.chooseFile = [&p](std::string_view mask, std::uint8_t attributes) {
        return chooseFile(p.ui, mask, attributes);
    };
    hooks.buildDirectoryIndex = [&p](EntryStore& store) {
        buildDirectoryIndex(p.reporter, p.directory, store, p.config.record.cpuFast != 0);
    };
    hooks.rebuildView = [&p](EntryStore&) { rebuildListView(p); };
    return hooks;
}

void loadStoreOrEnd(Program& p, bool verbose) {
    if (loadChargeFile(p.reporter, p.store, p.subscribers, verbose, entryStoreHooks(p)) !=
        ChargeLoad::Loaded)
        endWithoutChargeFile(p);
}

void endWithoutChargeFile(Program& p) {
    closeUi(p.ui, EXIT_FATAL);
}

void rebuildListView(Program& p) {
    rebuildView(p.reporter, p.store, p.filters, p.groups, p.costs);
    showLastPage(p.list, p.store.visibleCount());
}

bool takeWaitingData(Program& p) {
    // Calls come in while the user works in the list: a reload that only appended keeps the
    // marks and the place of the list, and does not repeat the warnings of a nearly full store.
    const KeptMarks kept = keepMarks(p.store);
    const bool lastLineShown = p.list.lastVisibleRow >= p.store.visibleCount();
    EntryStoreHooks hooks = entryStoreHooks(p);
    hooks.shownBefore = &kept.loaded;
    hooks.rebuildView = [&p, &kept, lastLineShown](EntryStore& store) {
        if (!restoreMarksAfterAppend(store, kept)) return rebuildListView(p);
        rebuildView(p.reporter, store, p.filters, p.groups, p.costs);
        showAfterAppend(p.list, lastLineShown, store.visibleCount());
    };
    const NewData taken =
        takeNewData(p.ui, p.intake, p.store, p.subscribers, !p.memoryTransferActive, hooks,
                    receiveMode(p) == RECEIVE_TSR);
    if (taken == NewData::ChargeFileNotOpened) endWithoutChargeFile(p);
    return taken == NewData::Taken;
}

PrinterSink callerListPrinter(Program& p, PrinterOutput& output) {
    return PrinterSink{[&p, &output](Ui& ui) {
                           UiReporter reporter(ui);
                           return openPrinterOutput(reporter, output, p.config.printerDevice,
                                                    p.config.record.printerPort);
                       },
                       [&output](std::string_view text) { writeText(output, text); },
                       [&output](Ui& ui) {
                           UiReporter reporter(ui);
                           return closePrinterOutput(reporter, output);
                       }};
}

void withMemoryLink(Program& p, const std::function<void(MemoryLink&)>& f) {
    UiWaiter waiter(p.ui);
    UiReporter reporter(p.ui);
    LinkWindow window(p.ui);
    SerialFrameLink port(waiter, p.serial, receiveMode(p));
    MemoryLink link(waiter, reporter, window, port, p.receive.connectedToPrinterPort, p.intake,
                    p.callers, p.directory);
    link.pbxModel = p.config.record.pbxModel;
    link.baudRate = p.config.record.baudRate;        // restored when the menu or the download ends
    link.configPortOnly = p.receive.configPortOnly;  // "/EGS"
    f(link);
}

void refreshCostSettings(Program& p) {
    p.costs = costSettingsFromConfig(p.config.record);
}

}  // namespace rz
