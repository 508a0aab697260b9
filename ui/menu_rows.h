#pragma once
// A menu as data: its rows, each with its window line, label, key and availability. The same
// rows draw the menu and say what a left click means, so the two cannot drift apart.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/menu_input.h"
#include "ui/ui.h"

namespace rz {

struct MenuRow {
    int line = 0;              // line of the menu window (from 1) the row is drawn on
    std::uint8_t key = 0;      // what a left click on the row stands for; 0: nothing
    std::string label;         // code page 437
    bool enabled = true;       // false: drawn in the menu's unavailable colour (it still answers)
    std::string value;         // written after the label, e.g. the setting in effect
    bool valueActive = false;  // the value in the menu's active colour
    bool centred = false;      // the label centred in the window line
};

struct Menu {
    // Left clicks count in these cell columns (from 0), on the screen rows the rows are drawn on.
    int firstClickColumn = 0;
    int lastClickColumn = 79;
    int textColour = 0;
    int unavailableColour = 2;
    int activeColour = 0;
    // An unavailable row greys only its key mark ("[A]") instead of its whole label.
    bool greyKeyMarkOnly = false;
    std::vector<MenuRow> rows;
};

/// A row that its key or a click chooses.
MenuRow menuItem(int line, std::uint8_t key, std::string label, bool enabled = true);
/// menuItem with the setting in effect behind the label, in the active colour when active.
MenuRow menuSetting(int line, std::uint8_t key, std::string label, std::string value, bool active);
/// A row of text only.
MenuRow menuText(int line, std::string label);
/// A row centred in the window line; a click on it means key (0: nothing).
MenuRow menuCentred(int line, std::string label, std::uint8_t key = 0);

/// Writes the rows in their order into the active window (which the caller has cleared); the
/// cursor stays behind the last one.
void drawMenu(Ui& ui, const Menu& menu);

/// The key of the row a left click at a cell (from 0) falls on while the menu is the active
/// window; 0 when the place means nothing.
std::uint8_t clickedMenuKey(const Ui& ui, const Menu& menu, int column, int row);

/// waitForMenuKey with the menu's rows as the meaning of left clicks.
MenuKey waitForMenuChoice(Ui& ui, const Menu& menu, std::uint8_t rightKey);

}  // namespace rz
