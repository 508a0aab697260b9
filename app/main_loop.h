#pragma once
// The main loop, the only loop of the program: redraw the main screen, wait for one command
// while serving the log-file poll, carry the command out, and again.

#include <cstdint>

#include "app/main_command.h"
#include "app/program.h"

namespace rz {

constexpr std::uint8_t KEY_CTRL_D = 4;
constexpr std::uint8_t KEY_CTRL_E = 5;

/// The command of an ordinary key, already upper-cased (Ctrl-D is handled by pollInput).
MainCommand commandForKey(std::uint8_t key);

/// The command of an extended key; a scrolling key yields None where it is not offered.
MainCommand commandForExtendedKey(const Program& program, std::uint8_t scanCode);

/// What a left click does on the main screen.
enum class ClickTarget {
    None,
    Command,            // a menu of the menu bar or a scrolling command
    SpeedDialEditor,    // the number of a list line, with speed-dial data present
    ProjectAssignment,  // the amount and project of a list line
    Subscriber,         // the subscriber of a list line
    RtsControl,         // the title line, receiving on a COM port
};

struct LeftClick {
    ClickTarget target = ClickTarget::None;
    MainCommand command = MainCommand::None;  // for ClickTarget::Command
    int visibleIndex = 0;                     // for the list-line targets
};

/// The left click at text cell column, row (counted from 0, as the mouse reports them); the
/// first rule that matches wins.
LeftClick evaluateLeftClick(const Program& program, int column, int row);

/// The visible index of a right click that marks: on a list line, columns 4..73 (from 0);
/// 0 elsewhere.
int markIndexAt(const Program& program, int column, int row);

/// Waits for the next command: clicks, keys, the new-data poll (every 10 seconds in TSR mode,
/// at once when nextPollTime is 0) and the pending configuration menu; gives the processor
/// back while nothing happens. Actions that a click carries out directly (marking, the
/// speed-dial editor, message 13) are done here and yield Redraw.
MainCommand pollInput(Program& program);

/// Carries out one command; the main screen is redrawn afterwards in any case.
void dispatchCommand(Program& program, MainCommand command);

/// One pass of the main loop: redraw, RTS, one command polled and carried out.
void runMainLoopPass(Program& program);

/// Runs the main loop; the program ends inside a command.
[[noreturn]] void runMainLoop(Program& program);

}  // namespace rz
