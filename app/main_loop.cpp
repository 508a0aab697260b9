/*
 * Drives the main screen: a pass draws it, waits in pollInput until something yields a
 * MainCommand, and hands that to dispatchCommand. Clicks and keys are first translated by
 * functions that change nothing (evaluateLeftClick, markIndexAt, commandForKey,
 * commandForExtendedKey); the acting code then works on the one Program passed along by reference.
 * Clicks on a list line or the title line are carried out inside the wait and yield Redraw, while
 * menu and scrolling clicks take the same way as keys. The configuration, extras and EGS menus get
 * callbacks into this code, through which they have the list rebuilt while they are still open.
 */
#include "app/main_loop.h"

#include "acquisition/memory_link.h"
#include "acquisition/memory_menu_window.h"
#include "acquisition/pbx_presence_window.h"
#include "acquisition/serial_port.h"
#include "acquisition/speed_dial_download_window.h"
#include "acquisition/take_new_data.h"
#include "app/filter_menu.h"
#include "app/information_windows.h"
#include "app/list_view.h"
#include "app/print_menu.h"
#include "app/quit_menu.h"
#include "app/receive_path.h"
#include "app/rts_control.h"
#include "app/split_menu.h"
#include "app/subscriber_windows.h"
#include "base/german_text.h"
#include "base/message_code.h"
#include "charges/entry_marks.h"
#include "config/config_menu.h"
#include "directory/directory_editor.h"
#include "reports/extras_menu.h"
#include "ui/beep.h"
#include "ui/error_catalog.h"
#include "ui/help_screens.h"
#include "ui/input_window.h"
#include "ui/key_codes.h"
#include "ui/key_input.h"
#include "ui/mouse_layer.h"
#include "ui/screen.h"
#include "ui/time_slice.h"
#include "ui/ui.h"
#include "ui/ui_clock.h"
#include "ui/window.h"

namespace rz {

namespace {

// The mouse position is divided by this to get a text cell counted from 0: pixels 616 to 623 give
// column 77, the scroll bar.
constexpr int PIXELS_PER_CELL = 8;
constexpr int SCROLL_BAR_COLUMN = 77;               // from 0
constexpr int FIRST_LINE_ROW = FIRST_LIST_ROW - 1;  // from 0: the first list line

// Both ends belong to the field. A column between two fields, such as 8, matches none, so a click
// there yields no command.
struct MenuField {
    int first, last;
    MainCommand command;
};

// The fields of the menu bar, columns from 0; the separators between them do nothing.
constexpr MenuField MENU_FIELDS[] = {
    {1, 7, MainCommand::QuitMenu},     {9, 19, MainCommand::PrintMenu},
    {21, 25, MainCommand::EgsMenu},    {27, 38, MainCommand::SplitMenu},
    {40, 50, MainCommand::FilterMenu}, {52, 61, MainCommand::ExtrasMenu},
    {63, 72, MainCommand::ConfigMenu}, {74, 79, MainCommand::ProgramInformation},
};

bool within(int value, int first, int last) {
    return value >= first && value <= last;
}

// Screen columns from 0, as the mouse counts, of a place of the list line.
constexpr int lineColumn(int place) {
    // Places count from 0: place 0 of the line is column 2 from 0, which is column 3 from 1.
    return LIST_LEFT_COLUMN - 1 + place;
}

// A click counts on a field of the list line and on the blank on either side of it.
bool onListField(int column, int field, int width) {
    // A field at place 10 with width 5 fills columns 12 to 16; the click counts from 11 to 17.
    return within(column, lineColumn(field - 1), lineColumn(field + width));
}

LeftClick command(MainCommand c) {
    return LeftClick{ClickTarget::Command, c, 0};
}

// The refresh and the rebuild run whatever the user did in the editor, with the cost settings
// brought up to date before the list is built again.
void openSpeedDialEditor(Program& p, int v) {
    SpeedDialEditContext context{p.directory, p.config, p.store, askInput, showEditorHelp};
    editSpeedDial(p.ui, context, v, {});
    refreshCostSettings(p);
    rebuildListView(p);
}

// The visible index must come from evaluateLeftClick, which has checked it against the visible
// count; it is used here without another check. Command never gets this far, because pollInput
// returns it for the dispatch.
void carryOutClick(Program& p, const LeftClick& click) {
    switch (click.target) {
        case ClickTarget::SpeedDialEditor:
            openSpeedDialEditor(p, click.visibleIndex);
            break;
        case ClickTarget::Subscriber: {
            const int subscriber = visibleEntry(p.store, click.visibleIndex).record.subscriber;
            // The record's number is checked before it reaches the subscriber editor; one outside
            // the extension range gets a message instead.
            if (within(subscriber, FIRST_EXTENSION, LAST_EXTENSION))
                editSubscriber(p, subscriber);
            else
                showMessage(p.ui, MessageCode::SubscriberNotRecognised);
            break;
        }
        case ClickTarget::ProjectAssignment:
            showProjectAssignment(p, click.visibleIndex);
            break;
        case ClickTarget::RtsControl:
            showRtsControl(p.ui, p.serial, p.config.receivePortInEffect);
            break;
        default:
            break;
    }
}

// The callbacks capture the program by reference and live in the local context, so they must not
// be kept beyond this call. They work on p and ignore the Ui they are handed.
void runConfigurationMenu(Program& p) {
    ConfigMenuContext c{p.config, p.filters, p.groups, p.subscribers, p.activeValueColour, {}};
    c.hooks.portPresent = [&p](int port) { return portPresent(p.serial, port); };
    c.hooks.rebuildView = [&p](Ui&) {
        refreshCostSettings(p);
        rebuildListView(p);
    };
    // "T" may have changed the PBX, whose name the title shows.
    c.hooks.redrawTitleAndHeader = [&p](Ui&) {
        drawTitleLine(p);
        drawListHeader(p);
    };
    c.hooks.restartPort = [&p](Ui&, const PortChange& change) { restartReceivePort(p, change); };
    openConfigurationMenu(p.ui, c);
}

// The callbacks read the program when they are called, not when they are set up, so the PBX check
// uses the receive mode of that moment.
void runExtrasMenu(Program& p) {
    ExtrasMenuHooks hooks;
    hooks.checkPbxPresent = [&p] {
        return checkPbxPresent(p.ui, p.serial, receiveMode(p), p.receive.ctsCheckEnabled,
                               p.receive.rtsPromptPending);
    };
    hooks.rebuildView = [&p] { rebuildListView(p); };
    hooks.downloadSpeedDial = [&p] {
        // The download needs a memory link, which withMemoryLink supplies for the length of the
        // inner call.
        withMemoryLink(p, [&p](MemoryLink& link) { downloadSpeedDial(p.ui, link); });
    };
    openExtrasMenu(p.ui, p.store, p.filters, p.subscribers, p.costs, p.directory, p.config, hooks);
}

// Everything runs inside the callback of withMemoryLink, since the menu holds the link. The output
// and the editor context are declared before the menu context and so outlive it.
void runEgsMenu(Program& p) {
    withMemoryLink(p, [&p](MemoryLink& link) {
        PrinterOutput output;
        output.targets = printerTargetsFromEnvironment();
        SpeedDialEditContext editor{p.directory, p.config, p.store, askInput, showEditorHelp};
        MemoryMenuContext menu{p.ui,
                               link,
                               p.store,
                               p.subscribers,
                               editor,
                               [&p] {  // a caller's number went into the directory editor
                                   refreshCostSettings(p);
                                   rebuildListView(p);
                               },
                               callerListPrinter(p, output)};
        menu.numberAssignment = p.config.record.numberAssignment != 0;
        menu.hotkeyColour = p.config.hotkeyColour;
        menu.printerPageLines = p.config.record.printerPageLines;
        runEgsCommand(menu, p.config.record.firmwareVersion, receivesFromComPort(p), [&p] {
            return checkPbxPresent(p.ui, p.serial, receiveMode(p), p.receive.ctsCheckEnabled,
                                   p.receive.rtsPromptPending);
        });
        // The user may have had the current charge file emptied before the fetch; fetched
        // records wait in the receive log for the next pass (nextPollTime is 0 then).
        if (menu.chargeFileEmptied) {
            // The entries in memory still mirror the old charge file. They are released before the
            // store is loaded again, and the list is rebuilt last because it is drawn from the new
            // entries.
            releaseEntries(p.store);
            loadStoreOrEnd(p, false);
            rebuildListView(p);
        }
    });
}

void showMemoryInformation(Program& p) {
    MemoryInfo info;
    info.figures = measureMemoryFigures();
    info.totalCount = p.store.totalCount();
    info.receiveMode = receiveMode(p);
    info.fifoEnabled = p.receive.fifoEnabled;
    info.fifoPresent = p.serial.fifoPresent;
    showMemoryInfo(p.ui, info);
}

// Yields None for a key without a command, which keeps pollInput waiting without a redraw. Ctrl-D
// is dealt with here and never reaches commandForKey.
MainCommand readKeyCommand(Program& p) {
    uint8_t key = readKey(p.ui);
    // An extended key arrives as two reads, first 0 and then the scan code. The second read must
    // follow at once, or the scan code would be taken for an ordinary key.
    if (key == 0) return commandForExtendedKey(p, readKey(p.ui));
    if (key == KEY_CTRL_D) {
        p.receive.parallelPrint = !p.receive.parallelPrint;
        beepHigh(p.ui);
        return MainCommand::Redraw;
    }
    // The conversion works on strings, so the key goes through a string of one character: 'q'
    // becomes 'Q' and opens the quit menu. The cast back to unsigned keeps codes above 127 from
    // turning negative.
    key = static_cast<uint8_t>(upperCaseGerman(std::string(1, static_cast<char>(key)))[0]);
    return commandForKey(key);
}

}  // namespace

// Matches capitals only: a 'q' passed in directly yields None, so the caller has to convert first.
MainCommand commandForKey(uint8_t key) {
    switch (key) {
        case 'Q':
            return MainCommand::QuitMenu;
        case 'D':
            return MainCommand::PrintMenu;
        case 'G':
            return MainCommand::EgsMenu;
        case 'S':
            return MainCommand::SplitMenu;
        case 'F':
            return MainCommand::FilterMenu;
        case 'E':
            return MainCommand::ExtrasMenu;
        case 'K':
            return MainCommand::ConfigMenu;
        case '?':
            return MainCommand::ProgramInformation;
        case KEY_ENTER:
            return MainCommand::MemoryInformation;
        case KEY_TAB:
            return MainCommand::InterfaceInformation;
        case KEY_CTRL_E:
            return MainCommand::RepeatLastMessage;
        default:
            return MainCommand::None;
    }
}

// Help and message repeat return straight away, being offered at any time; the scrolling keys
// leave the switch to be checked against the list position.
MainCommand commandForExtendedKey(const Program& program, uint8_t scanCode) {
    MainCommand c = MainCommand::None;
    switch (scanCode) {
        case SCAN_F1:
            return MainCommand::ContextHelp;
        case SCAN_F2:
            return MainCommand::RepeatLastMessage;
        case SCAN_UP:
            c = MainCommand::LineUp;
            break;
        case SCAN_DOWN:
            c = MainCommand::LineDown;
            break;
        case SCAN_PGUP:
            c = MainCommand::PageUp;
            break;
        case SCAN_PGDN:
            c = MainCommand::PageDown;
            break;
        case SCAN_HOME:
            c = MainCommand::FirstPage;
            break;
        case SCAN_END:
            c = MainCommand::LastPage;
            break;
        default:
            return MainCommand::None;
    }
    // scrollList does not check whether a move is offered, so it is refused here. With the first
    // line showing, the up key gives None and the screen is not redrawn.
    return scrollAllowed(program.list, program.store.visibleCount(), c) ? c : MainCommand::None;
}

// Rules are tried from the menu bar through the scroll bar and the list to the title line. A rule
// that does not apply falls through to the next, and a click that matches none returns the
// default, ClickTarget::None.
LeftClick evaluateLeftClick(const Program& program, int column, int row) {
    const int rows = screenRows(program.ui.screen);
    const ListView& list = program.list;
    const int count = program.store.visibleCount();
    const bool upOffered = list.firstVisibleRow > 1;
    const bool downOffered = list.lastVisibleRow < count;
    const int thumbRow = list.thumbRow + FIRST_LINE_ROW - 1;
    const int upArrowRow = list.upArrowRow - 1;  // rows from 0, as the mouse counts
    const int downArrowRow = list.downArrowRow - 1;

    // This is the middle of the three menu bar rows: row 22 from 0 on a screen of 25 rows. The
    // rows above and below it do not react.
    if (row == rows - 3) {
        for (const MenuField& field : MENU_FIELDS)
            if (within(column, field.first, field.last)) return command(field.command);
    }
    if (column == SCROLL_BAR_COLUMN) {
        if (row == upArrowRow && upOffered) return command(MainCommand::LineUp);
        if (row == downArrowRow && downOffered) return command(MainCommand::LineDown);
        // The stretch between an arrow and the thumb pages towards that arrow. A click on the
        // thumb itself matches neither comparison and does nothing.
        if (row > upArrowRow && row < thumbRow && upOffered) return command(MainCommand::PageUp);
        if (row > thumbRow && row < downArrowRow && downOffered)
            return command(MainCommand::PageDown);
    }
    // On a screen of 25 rows these are rows 6 to 15, the ten list lines.
    if (within(row, FIRST_LINE_ROW, rows - 10)) {
        // With entry 5 at the top, a click on row 8 gives 8 + 5 - 6 = 7.
        const int v = row + list.firstVisibleRow - FIRST_LINE_ROW;
        // A list shorter than the page leaves empty rows at the bottom; their index lies beyond
        // the count and must not reach the store.
        if (v <= count) {
            if (onListField(column, NUMBER_FIELD, NUMBER_FIELD_WIDTH) &&
                program.directory.directoryParts > 0)
                return LeftClick{ClickTarget::SpeedDialEditor, MainCommand::None, v};
            // From the amount's second place (its first is blank below 1000.00) to the blank
            // behind the line.
            if (within(column, lineColumn(AMOUNT_FIELD + 1), lineColumn(LIST_LINE_LENGTH)))
                return LeftClick{ClickTarget::ProjectAssignment, MainCommand::None, v};
            if (onListField(column, SUBSCRIBER_FIELD, SUBSCRIBER_NAME_CAPACITY))
                return LeftClick{ClickTarget::Subscriber, MainCommand::None, v};
        }
    }
    if (row == 1 && receivesFromComPort(program))
        return LeftClick{ClickTarget::RtsControl, MainCommand::None, 0};
    return {};
}

// Translates rows to entries exactly as evaluateLeftClick does, so both buttons mean the same
// entry. Visible indexes start at 1, which leaves 0 free to say that nothing was hit.
int markIndexAt(const Program& program, int column, int row) {
    const int rows = screenRows(program.ui.screen);
    // The line without the blank and type in front and the last two places of the project.
    if (!within(row, FIRST_LINE_ROW, rows - 10) ||
        !within(column, lineColumn(TYPE_WIDTH), lineColumn(LIST_LINE_LENGTH - 3)))
        return 0;
    const int v = row + program.list.firstVisibleRow - FIRST_LINE_ROW;
    return v <= program.store.visibleCount() ? v : 0;
}

// Tries the sources in a fixed order in each round: left click, right click, key, PBX lines,
// new-data poll, pending configuration menu. The first that has something to report ends the wait,
// so user input goes before received data. The time slice is released only after a round in which
// none did.
MainCommand pollInput(Program& p) {
    Ui& ui = p.ui;
    for (;;) {
        if (mousePressed(ui, 0)) {
            const LeftClick click = evaluateLeftClick(p, ui.mouse.mouseX / PIXELS_PER_CELL,
                                                      ui.mouse.mouseY / PIXELS_PER_CELL);
            if (click.target == ClickTarget::Command) return click.command;
            if (click.target != ClickTarget::None) {
                // The action is finished here, windows included; Redraw then makes the dispatch do
                // nothing and the next pass repaint the screen.
                carryOutClick(p, click);
                return MainCommand::Redraw;
            }
        }
        if (mousePressed(ui, 1)) {
            const int v = markIndexAt(p, ui.mouse.mouseX / PIXELS_PER_CELL,
                                      ui.mouse.mouseY / PIXELS_PER_CELL);
            // A right click that hits no entry marks nothing, but it still ends the wait with a
            // redraw.
            if (v != 0) markByClick(p.store, v, shiftState(ui));
            return MainCommand::Redraw;
        }
        if (keyPressed(ui)) {
            const MainCommand c = readKeyCommand(p);
            if (c != MainCommand::None) return c;
        }
        if (receivePbxLines(p)) return MainCommand::Redraw;
        // The order of the two conditions matters: the data is fetched only when the poll is due.
        // A due poll that brings nothing leaves the loop running without a redraw.
        if (newDataPollDue(p.intake, secondsOfYear(ui), receiveMode(p)) && takeWaitingData(p))
            return MainCommand::Redraw;
        if (p.config.configMenuPending) return MainCommand::ConfigMenu;
        releaseTimeSlice(ui);
    }
}

// Commands act on the program and may open windows of their own, but nothing here repaints the
// main screen; the next pass does that.
void dispatchCommand(Program& p, MainCommand c) {
    switch (c) {
        case MainCommand::QuitMenu:
            runQuitMenu(p);
            break;
        case MainCommand::PrintMenu:
            runPrintMenu(p);
            break;
        case MainCommand::EgsMenu:
            runEgsMenu(p);
            break;
        case MainCommand::SplitMenu:
            runSplitMenu(p);
            break;
        case MainCommand::FilterMenu:
            runFilterMenu(p);
            break;
        case MainCommand::ConfigMenu:
            runConfigurationMenu(p);
            break;
        case MainCommand::LineUp:
        case MainCommand::LineDown:
        case MainCommand::PageUp:
        case MainCommand::PageDown:
        case MainCommand::FirstPage:
        case MainCommand::LastPage:
            // Moves the list position only; the new lines appear when the next pass draws them.
            // Whether the move is offered was settled when the click or key was translated.
            scrollList(p.list, p.store.visibleCount(), c);
            break;
        case MainCommand::ExtrasMenu:
            runExtrasMenu(p);
            break;
        case MainCommand::MemoryInformation:
            showMemoryInformation(p);
            break;
        case MainCommand::ContextHelp:
            showContextHelp(p.ui);
            break;
        case MainCommand::ProgramInformation:
            showProgramInfo(p.ui);
            break;
        case MainCommand::InterfaceInformation:
            showInterfaceInfo(p.ui, p.serial);
            break;
        case MainCommand::RepeatLastMessage:
            showMessage(p.ui, MessageCode::LastMessage);
            break;
        // A redraw needs nothing further.
        case MainCommand::Redraw:
        case MainCommand::None:
            break;
    }
}

// The screen is drawn before the wait, so the list position that clicks are measured against is
// the one on display.
void runMainLoopPass(Program& p) {
    drawMainScreen(p);
    setCursorVisible(p.ui, false);
    showMousePointer(p.ui);
    switchRtsOn(p);
    dispatchCommand(p, pollInput(p));
    // Presses left over from the command are dropped, so that a click meant for a menu is not
    // taken for one on the main screen in the next pass.
    clearMousePresses(p.ui);
}

void runMainLoop(Program& p) {
    for (;;) runMainLoopPass(p);
}

}  // namespace rz
