// terminal_probe: opens a window on the terminal with the program's own window functions and
// reports in it every key (as the keyboard reading delivers it) and every mouse press; Q ends
// it with exit code 0 through closeUi, as the program ends.

#include <cstdio>
#include <string>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/terminal_backend.h"
#include "ui/key_input.h"
#include "ui/mouse_layer.h"
#include "ui/screen.h"
#include "ui/time_slice.h"
#include "ui/ui.h"
#include "ui/window.h"

namespace {

constexpr int KEY_ROW = 4;  // rows of the window's text area
constexpr int CLICK_ROW = 5;

std::string hex(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

void showLine(rz::Ui& ui, int row, const std::string& text) {
    rz::gotoXY(ui.screen, 1, row);
    rz::clearToEndOfLine(ui.screen);
    rz::writeText(ui.screen, text);
}

}  // namespace

int main() {
    std::string error;
    auto backend = rz::TerminalBackend::open(error);
    if (!backend) {
        std::fprintf(stderr, "terminal_probe: %s\n", error.c_str());
        return 1;
    }
    rz::Ui ui(*backend);
    rz::setTextMode(ui, false);
    rz::mouseInit(ui);
    // Text area columns 22..59, rows 9..15: the frame spans columns 20..61, rows 8..16.
    rz::drawWindow(
        ui, {.foreground = 14, .background = 1, .left = 22, .top = 9, .right = 59, .bottom = 15},
        rz::FRAME_PLAIN, rz::cp437("Terminal-Probe"));
    rz::setCursorVisible(ui, false);
    rz::writeLine(ui.screen, "");
    rz::writeCentredLine(ui, rz::cp437("Taste oder Klick; Q beendet"));
    const char* buttonNames[rz::MOUSE_BUTTONS] = {"links", "rechts", "Mitte"};
    for (;;) {
        rz::releaseTimeSlice(ui);
        while (rz::keyPressed(ui.keyboard)) {
            const uint8_t c = rz::readKey(ui.keyboard);
            if (c == 'q' || c == 'Q') rz::closeUi(ui, 0);
            std::string text = "Taste " + hex(c);
            if (c == 0) text += " " + hex(rz::readKey(ui.keyboard));
            showLine(ui, KEY_ROW, text + "  Umschalt " + hex(rz::shiftState(ui)));
        }
        for (int button = 0; button < rz::MOUSE_BUTTONS; ++button) {
            if (!rz::mousePressed(ui, button)) continue;
            showLine(ui, CLICK_ROW,
                     "Klick " + std::string(buttonNames[button]) + " " +
                         std::to_string(ui.mouse.mouseX / 8) + "," +
                         std::to_string(ui.mouse.mouseY / 8) + "  Umschalt " +
                         hex(rz::shiftState(ui)));
        }
    }
}
