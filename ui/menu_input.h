#pragma once
// Waiting for the choice in one of the small menus of the program: a key, upper-cased, or
// a click that the menu translates into one of its keys.

#include <cstdint>
#include <functional>

#include "ui/ui.h"

namespace rz {

struct MenuKey {
    std::uint8_t code = 0;  // the upper-cased character, or the scan code of an extended key
    bool extended = false;

    bool is(char c) const { return !extended && code == static_cast<std::uint8_t>(c); }
    bool isExtended(std::uint8_t scanCode) const { return extended && code == scanCode; }
};

/// The key for a left click at a text cell counted from 0, or 0 when the place means nothing.
using MenuClickMap = std::function<std::uint8_t(int column, int row)>;

/// Reads one waiting key: upper-cased, or the scan code of an extended key.
MenuKey readMenuKey(Ui& ui);

/// Waits, giving the processor back, until a key is typed or a click means a key: a left click
/// as leftClick says, a right click as rightKey. Earlier clicks do not count.
MenuKey waitForMenuKey(Ui& ui, const MenuClickMap& leftClick, std::uint8_t rightKey);

/// The Enter symbol of the menus: a left arrow head, a horizontal and an up-left corner line.
inline constexpr char ENTER_SYMBOL[] = "\x11\xc4\xd9";

}  // namespace rz
