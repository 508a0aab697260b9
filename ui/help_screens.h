#pragma once
// The read-only help windows: the context help of the main screen, one help for each menu and
// the two-page help of the first start. Every window is black on white with a plain frame and
// closes on any key or mouse click.

#include <string_view>

#include "ui/ui.h"

namespace rz {

/// The topics of the main screen's context help, by the screen row under the pointer.
enum class HelpTopic { General, StatusLine, HeaderLine, MenuLine, InfoLine, SumLine, DataLines };

/// The topic for a screen row counted from 0 on a screen of screenRows rows: 1 status line,
/// 4 header, rows - 3 menu line, rows - 6 info line, rows - 8 sum line, 8 .. rows - 10 the
/// data lines; every other row gives the general help.
HelpTopic contextHelpTopic(int row, int screenRows);

/// F1 on the main screen: the help for the row under the mouse pointer (without a mouse
/// driver the pointer reads as row 0, which gives the general help).
void showContextHelp(Ui& ui);

void showExtrasHelp(Ui& ui);
/// formMask is the pattern of the form templates ("*.FRM"); its first 5 characters are shown.
void showPrintHelp(Ui& ui, std::string_view formMask);
void showSplitHelp(Ui& ui);
void showFilterHelp(Ui& ui);
void showMemoryHelp(Ui& ui);
/// The help of the speed-dial directory editor.
void showEditorHelp(Ui& ui);
void showQuitHelp(Ui& ui);

/// The installation and operating notes of the first start, in two pages. It needs 36 screen
/// rows and is meant for the 43/50-row mode that the default configuration switches to; on a
/// display with fewer rows it is not shown.
void showFirstCallHelp(Ui& ui);

}  // namespace rz
