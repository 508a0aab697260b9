#pragma once
// The screen-test harness: a Ui on the headless backend, and the screen read back as UTF-8.
//
//     HeadlessUi h;                      // mouse present, host detected, 25 rows, clock at
//                                        // 1 January 2000 00:00:00
//     h.backend.type("j");               // script the user (platform/headless_backend.h)
//     EXPECT_TRUE(askYesNo(h.ui, cp437("Speichern (J/N) ? "), false));
//     EXPECT_EQ(screenRow(h.ui, 9), "...");
//
// To look at a window while it waits, script h.backend.inspect([&] { EXPECT_EQ(...); })
// before the key that closes it. A wait with nothing left in the script throws ScriptRunDry;
// closeUi throws ProgramEnded{code}. Rows and columns here are 1-based, as on screen; the
// backend's clicks take 0-based cells, as the mouse reports them.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/headless_backend.h"
#include "ui/ui.h"

namespace rz {

struct HeadlessUi {
    HeadlessUi();
    HeadlessBackend backend;
    Ui ui{backend};
};

/// One screen row as UTF-8, trailing blanks removed.
std::string screenRow(const Ui& ui, int row);
/// Columns first..last of a row as UTF-8, exactly (blanks kept).
std::string screenRow(const Ui& ui, int row, int firstColumn, int lastColumn);
/// Rows first..last as by screenRow(ui, row), each followed by "\n".
std::string screenText(const Ui& ui, int firstRow, int lastRow);
/// Every row of the current mode.
std::string screenText(const Ui& ui);
uint8_t attributeAt(const Ui& ui, int column, int row);
uint8_t characterAt(const Ui& ui, int column, int row);

/// The characters (code points) of a UTF-8 text.
int characters(const std::string& utf8);
/// utf8 followed by blanks up to width characters: a window row as screenRow reads it back.
std::string padded(const std::string& utf8, int width);
/// utf8 where writeCentredLine puts it in a window of this width, padded to the width.
std::string centred(const std::string& utf8, int width);

struct ScreenPosition {
    int column = 0, row = 0;  // 1-based; 0 when not found
    bool found() const { return row != 0; }
};
/// The first place (row by row) where the UTF-8 text stands on screen.
ScreenPosition findOnScreen(const Ui& ui, std::string_view utf8);

}  // namespace rz
