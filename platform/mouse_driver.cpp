/*
 * Turns mouse events into state that is polled later: mouseEvent moves the pointer and adds up
 * mickeys and presses, and the take functions hand out those sums and clear them.
 */
#include "platform/mouse_driver.h"

#include <algorithm>

namespace rz {

bool driverReset(MouseDriver& mouse) {
    const bool installed = mouse.installed;
    mouse = MouseDriver{};
    mouse.installed = installed;
    return installed;
}

void mouseEvent(MouseDriver& mouse, int cellColumn, int cellRow, uint16_t buttonsDown) {
    if (!mouse.installed) return;
    const int px = std::clamp(cellColumn * 8, mouse.rangeLeft, mouse.rangeRight);
    const int py = std::clamp(cellRow * 8, mouse.rangeTop, mouse.rangeBottom);
    // Measured between clamped positions, so pushing against the range edge adds nothing. One cell
    // to the right at the default rate gives 8 * 8 / 8 = 8 mickeys.
    mouse.mickeysX += (px - mouse.x) * mouse.mickeysPer8PixelsX / 8;
    mouse.mickeysY += (py - mouse.y) * mouse.mickeysPer8PixelsY / 8;
    mouse.x = px;
    mouse.y = py;
    for (int b = 0; b < MOUSE_BUTTONS; ++b) {
        const uint16_t bit = static_cast<uint16_t>(1u << b);
        // mouse.buttons still holds the previous event's state here, so a held button counts once.
        if ((buttonsDown & bit) && !(mouse.buttons & bit)) {
            ++mouse.pressCount[b];
            mouse.lastPressX[b] = px;
            mouse.lastPressY[b] = py;
        }
    }
    mouse.buttons = buttonsDown;
}

// button must be 0 to 2, as it indexes the arrays directly.
int takePressCount(MouseDriver& mouse, int button, int& x, int& y) {
    x = mouse.lastPressX[button];
    y = mouse.lastPressY[button];
    const int count = mouse.pressCount[button];
    mouse.pressCount[button] = 0;
    return count;
}

void takeMotion(MouseDriver& mouse, int& dx, int& dy) {
    dx = mouse.mickeysX;
    dy = mouse.mickeysY;
    mouse.mickeysX = mouse.mickeysY = 0;
}

}  // namespace rz
