#pragma once
// A model of the DOS mouse driver (INT 33h): pointer position in pixels (8 per text cell),
// buttons, press counters with the position of the last press, and movement counters in
// mickeys. Backends feed it with mouseEvent; the mouse layer in ui/ only queries it.

#include <array>
#include <cstdint>

namespace rz {

constexpr int MOUSE_BUTTONS = 3;  // 0 left, 1 right, 2 middle

struct MouseDriver {
    bool installed = true;  // a pointing device exists (the terminal reports mouse events)
    int x = 0;              // pixels
    int y = 0;
    uint16_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
    std::array<int, MOUSE_BUTTONS> pressCount{};
    std::array<int, MOUSE_BUTTONS> lastPressX{};
    std::array<int, MOUSE_BUTTONS> lastPressY{};
    int mickeysX = 0;  // movement since the last readMotion
    int mickeysY = 0;
    int mickeysPer8PixelsX = 8;
    int mickeysPer8PixelsY = 8;
    int rangeLeft = 0, rangeTop = 0, rangeRight = 639, rangeBottom = 399;
    bool pointerShown = false;
};

/// Resets the driver state (function 0); returns whether a driver answered.
bool driverReset(MouseDriver& mouse);

/// Reports a terminal mouse event at a text cell (0-based) with the buttons now held;
/// presses are counted on transitions from up to down, movement becomes mickeys.
void mouseEvent(MouseDriver& mouse, int cellColumn, int cellRow, uint16_t buttonsDown);

/// Presses of one button since the last call for it (then reset), with the last press position.
int takePressCount(MouseDriver& mouse, int button, int& x, int& y);

/// Movement in mickeys since the last call (then reset).
void takeMotion(MouseDriver& mouse, int& dx, int& dy);

}  // namespace rz
