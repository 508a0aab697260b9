#pragma once
// The layer over the mouse driver that turns clicks (and, in the file chooser, movement) into
// keystrokes in the keyboard queue, and answers the few places that ask for click positions.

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
    int accumulatorX = 0, accumulatorY = 0;
    int lastMotionX = 0, lastMotionY = 0;
    int threshold = MOTION_THRESHOLD;
};

void mouseInit(Ui& ui);
bool mouseReset(Ui& ui);
void setMouseSpeed(Ui& ui, int horizontal, int vertical);
void setMouseRange(Ui& ui, int left, int top, int right, int bottom);
void showMousePointer(Ui& ui);
void hideMousePointer(Ui& ui);
void readMouseState(Ui& ui);
bool mousePressed(Ui& ui, int button);
void clearMousePresses(Ui& ui);
void clearMouseState(Ui& ui);
void mouseButtonsToKeys(Ui& ui);
void mouseToKeys(Ui& ui);

}  // namespace rz
