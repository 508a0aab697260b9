/*
 * Turns a typed key or a mouse click into a MenuKey, so that a menu can handle both alike. A
 * waiting key comes before a click, and the left button before the right.
 */
#include "ui/menu_input.h"

#include <string>

#include "base/german_text.h"
#include "ui/key_input.h"
#include "ui/mouse_layer.h"
#include "ui/time_slice.h"
#include "ui/ui.h"

namespace rz {

namespace {

constexpr int PIXELS_PER_CELL = 8;

}  // namespace

MenuKey readMenuKey(Ui& ui) {
    const std::uint8_t c = readKey(ui);
    if (c == 0) return {readKey(ui), true};
    const std::string upper = upperCaseGerman(std::string(1, static_cast<char>(c)));
    return {static_cast<std::uint8_t>(upper[0]), false};
}

MenuKey waitForMenuKey(Ui& ui, const MenuClickMap& leftClick, std::uint8_t rightKey) {
    clearMousePresses(ui);
    for (;;) {
        if (keyPressed(ui)) return readMenuKey(ui);
        if (mousePressed(ui, 0)) {
            const std::uint8_t key =
                leftClick(ui.mouse.mouseX / PIXELS_PER_CELL, ui.mouse.mouseY / PIXELS_PER_CELL);
            // A click on a place without meaning is dropped and the wait goes on.
            if (key != 0) return {key, false};
        }
        if (mousePressed(ui, 1)) return {rightKey, false};
        releaseTimeSlice(ui);
    }
}

}  // namespace rz
