#pragma once
// The layer over the mouse driver that turns clicks (and, in the file chooser, movement) into
// keystrokes in the keyboard queue, and answers the few places that ask for click positions.
// Positions are pixels, 8 per text cell; a text cell counted from 0 is (x / 8, y / 8).
// Without a driver (mousePresent false) every operation does nothing and no button reads as
// pressed.

#include <cstdint>

#include "platform/mouse_driver.h"

namespace rz {

struct Ui;

constexpr int MOTION_THRESHOLD = 12;
constexpr uint16_t KEY_WORD_ENTER = 0x1C0D;
constexpr uint16_t KEY_WORD_ESC = 0x011B;
constexpr uint16_t KEY_WORD_SHIFT_F1 = 0x5400;
constexpr uint16_t KEY_WORD_RIGHT = 0x4DE0;
constexpr uint16_t KEY_WORD_LEFT = 0x4BE0;
constexpr uint16_t KEY_WORD_DOWN = 0x50E0;
constexpr uint16_t KEY_WORD_UP = 0x48E0;

struct MouseLayer {
    MouseDriver driver;
    bool mousePresent = false;
    int mouseX = 0, mouseY = 0;  // pixels
    uint16_t mouseButtons = 0;
    int accumulatorX = 0, accumulatorY = 0;  // mickeys not yet turned into cursor keys
    int lastMotionX = 0, lastMotionY = 0;
    int threshold = MOTION_THRESHOLD;
    bool pointerShown = false;
};

void mouseInit(Ui& ui);
/// Clears the accumulators, the last movement and the pointer flag and resets the driver;
/// true when a driver answered.
bool mouseReset(Ui& ui);
/// Mickeys per 8 pixels for each axis; 0 means 8.
void setMouseSpeed(Ui& ui, int horizontal, int vertical);
/// Confines the pointer to these pixel columns and rows.
void setMouseRange(Ui& ui, int left, int top, int right, int bottom);
void showMousePointer(Ui& ui);
void hideMousePointer(Ui& ui);
/// Current position and buttons into mouseX, mouseY, mouseButtons.
void readMouseState(Ui& ui);
/// Presses of button (0 left, 1 right, 2 middle) since the last question for it; the position
/// of the last press goes into mouseX, mouseY.
bool mousePressed(Ui& ui, int button);
void clearMousePresses(Ui& ui);
void clearMouseState(Ui& ui);
/// At most one key per call: a press of left, right or middle (in this order) becomes Enter,
/// Esc or Shift+F1.
void mouseButtonsToKeys(Ui& ui);
/// As mouseButtonsToKeys, else movement beyond the threshold becomes one cursor key,
/// horizontal before vertical; the rest stays in the accumulators.
void mouseToKeys(Ui& ui);

}  // namespace rz
