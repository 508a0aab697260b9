#pragma once
// The main screen below the title frame: the column header, the charge list with its scroll
// bar, the filtered sum, the info line and the menu bar; and the scrolling of the list.
//
// Rows for a screen of R rows: 5 header, 6 separator with the up arrow, 7..R-9 the list lines,
// R-8 separator with the down arrow, R-7 sum, R-5 info line, R-3..R-1 menu bar.

#include "app/list_line.h"
#include "app/main_command.h"
#include "app/program.h"

namespace rz {

constexpr int FIRST_LIST_ROW = 7;
/// The screen column (from 1) of the list lines' first place.
constexpr int LIST_LEFT_COLUMN = 3;
/// Entries above this many fill the store beyond its warning limit; the info line says so.
constexpr int INFO_LINE_ENTRY_LIMIT = 1140;

/// screen rows - 15: 10 at 25 rows, 28 at 43, 35 at 50.
constexpr int listRowsFor(int screenRows) {
    return screenRows - 15;
}

/// The list line 1..listRows that carries the scroll-bar thumb for the visible indexes
/// first..last of count entries.
int thumbRowFor(int first, int last, int count, int listRows);

/// The last page: last = count, first = count - (listRows - 1), at least 1.
void showLastPage(ListView& list, int count);

/// Where the list stands after entries were added to its end: on the last page when the last
/// line was shown before (it follows the end), else where it stood, with the lines that now
/// fill the page.
void showAfterAppend(ListView& list, bool lastLineShown, int count);

/// Whether a scrolling command is offered: up, page up and first page while the first line is
/// not shown, the others while the last is not.
bool scrollAllowed(const ListView& list, int count, MainCommand command);

/// Carries out LineUp, LineDown, PageUp, PageDown, FirstPage or LastPage (whether offered or
/// not; the caller asks scrollAllowed); other commands change nothing.
void scrollList(ListView& list, int count, MainCommand command);

/// The sources of the display lines of the program's store.
ListLineSources listLineSources(const Program& program);

/// formatListLine for visible index v (1..visibleCount).
std::string formatListLine(Program& program, int v);

/// Rows 5 and 6: the column header and the separator with the up arrow.
void drawListHeader(Program& program);

/// Writes the line of visible index v at the cursor in the colours of its mark state, then the
/// scroll-bar cell; ends the line unless v is the last one shown.
void drawListLine(Program& program, int v);

/// Row R-5: the reception mode and the filters in effect, or the occupancy warning.
void drawInfoLine(Program& program);

/// The whole main screen below the title frame; the work area of the frame is the active
/// window afterwards.
void drawMainScreen(Program& program);

}  // namespace rz
