/*
 * Asks a yes/no question in a window of its own and blocks until it is answered. One loop polls
 * keyboard and mouse and turns clicks into the letters a key would give; the window is closed
 * before the result goes back.
 */
#include "ui/ask_yes_no.h"

#include "base/german_text.h"
#include "ui/beep.h"
#include "ui/key_input.h"
#include "ui/message_window.h"
#include "ui/time_slice.h"
#include "ui/ui.h"

namespace rz {

namespace {

// The buttons on screen row 8 counted from 0: "[ Ja ]" in columns 29..34, "[ Nein ]" in 41..48.
constexpr int BUTTON_ROW = 8;
constexpr int YES_FIRST = 29, YES_LAST = 34;
constexpr int NO_FIRST = 41, NO_LAST = 48;

// Mouse positions are pixels, 8 to a cell: mouseX 232 is column 29, the first of "[ Ja ]".
char clickedAnswer(const MouseLayer& mouse) {
    const int column = mouse.mouseX / 8;
    if (mouse.mouseY / 8 != BUTTON_ROW) return ' ';
    if (column >= YES_FIRST && column <= YES_LAST) return 'J';
    if (column >= NO_FIRST && column <= NO_LAST) return 'N';
    return ' ';
}

}  // namespace

bool askYesNo(Ui& ui, std::string_view question, bool beep) {
    // Keeps the question on one row; a wrapped one would push the buttons below BUTTON_ROW.
    question = question.substr(0, 60);
    openWindow(ui,
               {.foreground = 15, .background = 0, .left = 5, .top = 7, .right = 75, .bottom = 10},
               FRAME_PLAIN, ">> Abfrage <<");
    writeLine(ui.screen, "");
    writeCentredLine(ui, question);
    writeCentred(ui, "[ Ja ]      [ Nein ]");
    if (beep) beepHigh(ui);
    showMousePointer(ui);
    // Drops earlier clicks, which must not answer.
    clearMousePresses(ui);
    char answer = ' ';
    while (answer != 'J' && answer != 'N' && answer != 'Y') {
        answer = ' ';
        releaseTimeSlice(ui);
        if (keyPressed(ui))
            answer = upperCaseGerman(std::string(1, static_cast<char>(readKey(ui))))[0];
        if (mousePressed(ui, 0)) {
            const char clicked = clickedAnswer(ui.mouse);
            if (clicked != ' ') answer = clicked;
        }
    }
    clearMousePresses(ui);
    closeWindow(ui);
    // Y counts as J.
    return answer != 'N';
}

}  // namespace rz
