#pragma once
// The stack of saved screens beneath open windows, and the state the window frames carry.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/screen_image.h"
#include "ui/screen.h"

namespace rz {

constexpr uint16_t DISSOLVE_SEED_START = 0x0123;

struct SavedScreen {
    std::array<Cell, SCREEN_CELL_COUNT> cells;  // always all 50 rows
    int cursorX = 1, cursorY = 1;
    TextRect window;
    uint8_t attribute = 0x07;
    uint16_t cursorShape = NORMAL_CURSOR_SHAPE;
    bool cursorVisible = true;
};

struct WindowStack {
    std::vector<SavedScreen> saved;               // top at the back
    uint16_t dissolveSeed = DISSOLVE_SEED_START;  // carried from one dissolving window to the next
};

}  // namespace rz
