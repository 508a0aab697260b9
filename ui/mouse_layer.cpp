#include "ui/mouse_layer.h"

#include <algorithm>

#include "ui/ui.h"

namespace rz {

namespace {

// The key of the first button pressed since the last question (left, right, middle), or 0.
uint16_t pressedButtonKey(MouseDriver& driver, int& x, int& y) {
    static constexpr uint16_t KEYS[MOUSE_BUTTONS] = {KEY_WORD_ENTER, KEY_WORD_ESC,
                                                     KEY_WORD_SHIFT_F1};
    for (int button = 0; button < MOUSE_BUTTONS; ++button)
        if (takePressCount(driver, button, x, y) > 0) return KEYS[button];
    return 0;
}

}  // namespace

void mouseInit(Ui& ui) {
    MouseLayer& m = ui.mouse;
    m.mouseX = m.mouseY = 0;
    m.mouseButtons = 0;
    m.threshold = MOTION_THRESHOLD;
    m.mousePresent = mouseReset(ui);
}

bool mouseReset(Ui& ui) {
    MouseLayer& m = ui.mouse;
    m.accumulatorX = m.accumulatorY = 0;
    m.lastMotionX = m.lastMotionY = 0;
    m.pointerShown = false;
    return driverReset(m.driver);
}

void setMouseSpeed(Ui& ui, int horizontal, int vertical) {
    MouseLayer& m = ui.mouse;
    if (!m.mousePresent) return;
    m.driver.mickeysPer8PixelsX = horizontal == 0 ? 8 : horizontal;
    m.driver.mickeysPer8PixelsY = vertical == 0 ? 8 : vertical;
}

void setMouseRange(Ui& ui, int left, int top, int right, int bottom) {
    MouseDriver& d = ui.mouse.driver;
    if (!ui.mouse.mousePresent) return;
    d.rangeLeft = std::min(left, right);
    d.rangeRight = std::max(left, right);
    d.rangeTop = std::min(top, bottom);
    d.rangeBottom = std::max(top, bottom);
    d.x = std::clamp(d.x, d.rangeLeft, d.rangeRight);
    d.y = std::clamp(d.y, d.rangeTop, d.rangeBottom);
}

void showMousePointer(Ui& ui) {
    MouseLayer& m = ui.mouse;
    if (!m.mousePresent || m.pointerShown) return;
    m.driver.pointerShown = m.pointerShown = true;
}

void hideMousePointer(Ui& ui) {
    MouseLayer& m = ui.mouse;
    if (!m.mousePresent || !m.pointerShown) return;
    m.driver.pointerShown = m.pointerShown = false;
}

void readMouseState(Ui& ui) {
    MouseLayer& m = ui.mouse;
    if (!m.mousePresent) return;
    m.mouseX = m.driver.x;
    m.mouseY = m.driver.y;
    m.mouseButtons = m.driver.buttons;
}

bool mousePressed(Ui& ui, int button) {
    MouseLayer& m = ui.mouse;
    if (!m.mousePresent || button < 0 || button >= MOUSE_BUTTONS) return false;
    return takePressCount(m.driver, button, m.mouseX, m.mouseY) != 0;
}

void clearMousePresses(Ui& ui) {
    if (!ui.mouse.mousePresent) return;
    int x = 0, y = 0;
    for (int button = 0; button < MOUSE_BUTTONS; ++button)
        takePressCount(ui.mouse.driver, button, x, y);
}

void clearMouseState(Ui& ui) {
    MouseLayer& m = ui.mouse;
    if (!m.mousePresent) return;
    m.accumulatorX = m.accumulatorY = 0;
    m.lastMotionX = m.lastMotionY = 0;
    clearMousePresses(ui);
    int dx = 0, dy = 0;
    takeMotion(m.driver, dx, dy);
}

void mouseButtonsToKeys(Ui& ui) {
    MouseLayer& m = ui.mouse;
    if (!m.mousePresent) return;
    int x = 0, y = 0;
    const uint16_t key = pressedButtonKey(m.driver, x, y);
    if (key == 0) return;
    m.mouseX = x;
    m.mouseY = y;
    m.mouseButtons = m.driver.buttons;
    injectKey(ui.keyboard, key);
}

void mouseToKeys(Ui& ui) {
    MouseLayer& m = ui.mouse;
    if (!m.mousePresent) return;
    int x = 0, y = 0;
    if (const uint16_t key = pressedButtonKey(m.driver, x, y); key != 0) {
        injectKey(ui.keyboard, key);
        return;
    }
    takeMotion(m.driver, m.lastMotionX, m.lastMotionY);
    m.accumulatorX += m.lastMotionX;
    m.accumulatorY += m.lastMotionY;
    uint16_t key = 0;
    if (m.accumulatorX > m.threshold) {
        key = KEY_WORD_RIGHT;
        m.accumulatorX -= m.threshold;
    } else if (m.accumulatorX < -m.threshold) {
        key = KEY_WORD_LEFT;
        m.accumulatorX += m.threshold;
    } else if (m.accumulatorY > m.threshold) {
        key = KEY_WORD_DOWN;
        m.accumulatorY -= m.threshold;
    } else if (m.accumulatorY < -m.threshold) {
        key = KEY_WORD_UP;
        m.accumulatorY += m.threshold;
    } else {
        return;
    }
    injectKey(ui.keyboard, key);
}

}  // namespace rz
