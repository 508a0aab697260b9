#pragma once
// The cell buffer that a display backend presents: 80 x 50 cells of CP437 character and
// attribute, row by row, as the PC's colour text memory holds them.

#include <array>
#include <cstdint>

namespace rz {

constexpr int SCREEN_COLUMNS = 80;
constexpr int SCREEN_MAX_ROWS = 50;
constexpr int SCREEN_CELL_COUNT = SCREEN_COLUMNS * SCREEN_MAX_ROWS;
constexpr int SCREEN_CELLS_BYTES = SCREEN_CELL_COUNT * 2;  // 8000

struct Cell {
    uint8_t character = ' ';
    uint8_t attribute = 0x07;  // bits 0..3 foreground, 4..6 background, 7 blink

    bool operator==(const Cell&) const = default;
};

struct ScreenImage {
    std::array<Cell, SCREEN_CELL_COUNT> cells{};
    int rows = 25;         // rows 1..rows are shown
    int cursorColumn = 1;  // absolute, 1-based
    int cursorRow = 1;
    bool cursorVisible = true;

    const Cell& at(int column, int row) const {
        return cells[(row - 1) * SCREEN_COLUMNS + (column - 1)];
    }
    Cell& at(int column, int row) { return cells[(row - 1) * SCREEN_COLUMNS + (column - 1)]; }
};

}  // namespace rz
