#pragma once
// The running program: every piece of process-wide state in one object, owned by runProgram and
// handed to the functions that need it. Each subsystem keeps its own struct (the receive path's
// start-up switches are ReceiveFlags); what belongs to the main program itself (the list view,
// the split settings) is declared here.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "acquisition/caller_list_print.h"
#include "acquisition/log_intake.h"
#include "acquisition/program_line_effects.h"
#include "acquisition/receive_flags.h"
#include "acquisition/serial_port.h"
#include "app/protocol_table.h"
#include "charges/cost_settings.h"
#include "charges/entry_store.h"
#include "charges/filter_settings.h"
#include "charges/subscriber_groups.h"
#include "charges/subscriber_table.h"
#include "config/config_state.h"
#include "directory/speed_dial_directory.h"
#include "platform/backend.h"
#include "reports/printer_output.h"
#include "ui/ui.h"
#include "ui/ui_reporter.h"

namespace rz {

struct MemoryLink;

inline constexpr const char* PROGRAM_VERSION = "5.33";

/// Where the charge list stands. Rows are counted as on screen; indexes are visible indexes
/// (1..visibleCount) of the store.
struct ListView {
    int listRows = 10;        // list lines: screen rows - 15
    int firstVisibleRow = 1;  // visible index on the first list line
    int lastVisibleRow = 0;   // visible index on the last drawn list line
    int thumbRow = 1;         // list line 1..listRows that carries the scroll-bar thumb
    int upArrowRow = 6;       // screen rows of the scroll-bar arrows, recorded when drawn
    int downArrowRow = 17;
};

enum class SplitMode : std::uint8_t {
    None,
    BySubscriber,
    ByMonths,
    DeleteBeforeDate,
    FilteredData
};

/// The split menu's choice; it survives from one opening of the menu to the next.
struct SplitSettings {
    SplitMode mode = SplitMode::None;
    std::int32_t splitDateKey = 0;  // (year x 12 + month) x 31 + day of "Löschen vor Datum"
    std::uint8_t day = 0, month = 0, year = 0;
};

struct Program {
    explicit Program(Backend& backend) : ui(backend) {}
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Ui ui;
    UiReporter reporter{ui};  // the domain operations' messages and questions, in windows
    ConfigState config;       // record, derived values, configChanged, configMenuPending,
                              // hotkeyColour and the PBX display name
    EntryStore store;
    FilterSettings filters;
    SubscriberTable subscribers;
    SubscriberGroups groups;
    CostSettings costs;                     // decoded from config.record; refresh after changes
    SpeedDialDirectory directory;           // with directoryChanged and phoneBookChanged
    LogIntakeState intake;                  // nextPollTime and the receive log
    SerialPort serial;                      // the COM ports of this machine, scanned at start-up
    PbxLineState pbxLine;                   // the PBX line processed last, memoryTransferActive
    DbfProtocolTable receiveProtocolTable;  // "GEB-PROT.DBF"
    PrinterOutput printer;                  // the echo of received lines (Ctrl-D)
    ListView list;
    SplitSettings split;
    CallerList callers;  // fetched from the memory extension ("G"), kept for the whole run

    ReceiveFlags receive;  // the receive path's switches and where the cable is
    // A memory printout of the PBX is coming in: the parser's flag, under the name the info
    // line and the new-data poll read it by.
    bool& memoryTransferActive = pbxLine.memoryTransferActive;
    int activeValueColour = 4;  // "EIN" and set values in the menus
};

/// The live receive mode: 0 TSR log files, 1..4 COM1..COM4, 5 offline.
inline std::uint8_t receiveMode(const Program& program) {
    return program.config.receivePortInEffect;
}
inline bool receivesFromComPort(const Program& program) {
    return receiveMode(program) >= 1 && receiveMode(program) <= 4;
}

/// Starts the program in the current folder with the command-line arguments (without the
/// program name) and runs it until the user leaves it. Never returns: the program ends through
/// closeUi and backend.endProgram with exit code 0, or 1 after a fatal start-up error or the
/// parameter help.
[[noreturn]] void runProgram(Backend& backend, const std::vector<std::string>& arguments);

/// The same on a program the caller owns (tests look at its state while it runs).
[[noreturn]] void runProgram(Program& program, const std::vector<std::string>& arguments);

/// The start-up up to the main loop: command line, configuration, screen mode and main frame,
/// waiting log files, the speed-dial directory, the charge file, the list header and view.
/// May end the program (parameter help, checksum error, no charge file).
void startProgram(Program& program, const std::vector<std::string>& arguments);

/// The title frame: "Gebührenauswertung für " + PBX display name + " (" + operating system + ")"
/// with the version. It clears the screen; the main screen is drawn again afterwards.
void drawTitleLine(Program& program);

/// The exit sequence: offers to save a changed directory and a changed configuration, releases
/// the entries and the directory and ends the program with exit code 0.
[[noreturn]] void quitProgram(Program& program);

/// What loading the charge file needs from the folders above charges/: the file chooser, the
/// directory index and rebuildListView.
EntryStoreHooks entryStoreHooks(Program& program);

/// Loads the store from the current charge file (loadChargeFile with entryStoreHooks); the
/// program cannot go on without it: one that cannot be opened ends it (endWithoutChargeFile).
void loadStoreOrEnd(Program& program, bool verbose);

/// Ends the program with exit code 1 after the charge file could not be opened (reported).
[[noreturn]] void endWithoutChargeFile(Program& program);

/// Applies the display filters (rebuildView) and shows the last page of the list. To be called
/// after every load and every change of a filter, rate, factor, assignment or name.
void rebuildListView(Program& program);

/// Takes a waiting log file into the charge file and the store, as the main loop's new-data
/// poll does (the progress window only outside a memory printout); true when one was taken.
/// When the records were only appended to the same file, the marks of the entries before stay
/// and so does the place of the list, which follows the end only when its last line was shown;
/// any other reload shows the last page without marks.
bool takeWaitingData(Program& program);

/// The program's printer output as the caller-list print uses it.
PrinterSink callerListPrinter(Program& program, PrinterOutput& output);

/// Runs f with the link to the memory extension over the receive port in effect, with the
/// PBX model, the printer port's speed and "/EGS" of this run.
void withMemoryLink(Program& program, const std::function<void(MemoryLink&)>& f);

/// Refreshes costs from the configuration record (after a change of the unit cost, a rate, a
/// factor or a project assignment); the caller follows with rebuildListView.
void refreshCostSettings(Program& program);

}  // namespace rz
