// terminal_probe: shows a framed window on the terminal and reports in it every key (as the
// keyboard reading delivers it) and every mouse press; Q ends it with exit code 0.
// Usage: terminal_probe [pid-file]  (the pid is written there once the terminal is taken over)

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/screen_image.h"
#include "platform/terminal_backend.h"

#include <unistd.h>

namespace {

using rz::ScreenImage;

constexpr uint8_t DESKTOP = 0x07;
constexpr uint8_t WINDOW = 0x1E;  // yellow on blue
constexpr int LEFT = 20, TOP = 8, RIGHT = 61, BOTTOM = 16;

void put(ScreenImage& image, int column, int row, std::string_view text, uint8_t attribute) {
    for (unsigned char c : text) {
        if (column > rz::SCREEN_COLUMNS) break;
        image.at(column++, row) = {c, attribute};
    }
}

void putCentred(ScreenImage& image, int row, std::string_view text, uint8_t attribute) {
    const int width = RIGHT - LEFT - 1;
    put(image, LEFT + 1 + (width - static_cast<int>(text.size())) / 2, row, text, attribute);
}

void drawFrame(ScreenImage& image) {
    for (auto& cell : image.cells) cell = {' ', DESKTOP};
    for (int row = TOP; row <= BOTTOM; ++row) {
        for (int column = LEFT; column <= RIGHT; ++column) {
            const bool top = row == TOP, bottom = row == BOTTOM;
            const bool left = column == LEFT, right = column == RIGHT;
            uint8_t c = ' ';
            if ((top || bottom) && !(left || right)) c = 0xCD;
            if ((left || right) && !(top || bottom)) c = 0xBA;
            if (top && left) c = 0xC9;
            if (top && right) c = 0xBB;
            if (bottom && left) c = 0xC8;
            if (bottom && right) c = 0xBC;
            image.at(column, row) = {c, WINDOW};
        }
    }
    putCentred(image, TOP, rz::cp437("╡ Terminal-Probe ╞"), WINDOW);
    putCentred(image, TOP + 2, rz::cp437("Taste oder Klick; Q beendet"), WINDOW);
}

std::string hex(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

void showLine(ScreenImage& image, int row, const std::string& text) {
    put(image, LEFT + 2, row, std::string(static_cast<size_t>(RIGHT - LEFT - 3), ' '), WINDOW);
    put(image, LEFT + 2, row, text, WINDOW);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto backend = rz::TerminalBackend::open(error);
    if (!backend) {
        std::fprintf(stderr, "terminal_probe: %s\n", error.c_str());
        return 1;
    }
    if (argc > 1) {
        if (FILE* f = std::fopen(argv[1], "w")) {
            std::fprintf(f, "%d\n", static_cast<int>(getpid()));
            std::fclose(f);
        }
    }
    ScreenImage image;
    image.rows = 25;
    image.cursorVisible = false;
    drawFrame(image);
    rz::Keyboard keyboard;
    rz::MouseDriver mouse;
    for (;;) {
        backend->present(image);
        backend->waitForInput(1000);
        backend->pollInput(keyboard, mouse);
        while (rz::keyPressed(keyboard)) {
            const uint8_t c = rz::readKey(keyboard);
            if (c == 'q' || c == 'Q') backend->endProgram(0);
            std::string text = "Taste " + hex(c);
            if (c == 0) text += " " + hex(rz::readKey(keyboard));
            showLine(image, TOP + 4, text + "  Umschalt " + hex(keyboard.shiftFlags));
        }
        const char* names[rz::MOUSE_BUTTONS] = {"links", "rechts", "Mitte"};
        for (int button = 0; button < rz::MOUSE_BUTTONS; ++button) {
            int x = 0, y = 0;
            if (rz::takePressCount(mouse, button, x, y) == 0) continue;
            showLine(image, TOP + 5,
                     "Klick " + std::string(names[button]) + " " + std::to_string(x / 8) + "," +
                         std::to_string(y / 8) + "  Umschalt " + hex(keyboard.shiftFlags));
        }
    }
}
