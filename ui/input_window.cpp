/*
 * Runs one text input from opening the window to returning the answer. askInput puts the proposal
 * into the head slot of the history ring, lets the first key decide between replacing and editing
 * it, then feeds keys to editInputLine until Enter or Esc. Only Enter on the head slot moves the
 * ring on, so a text left with Esc is overwritten by the next input.
 */
#include "ui/input_window.h"

#include "platform/cp437.h"
#include "ui/key_codes.h"
#include "ui/key_input.h"
#include "ui/line_editor.h"
#include "ui/message_window.h"
#include "ui/ui.h"
#include "ui/window.h"

namespace rz {

namespace {

constexpr int PROMPT_ROW = 3;
constexpr size_t PROMPT_CAPACITY = 80;

// A first key of this kind replaces the proposal instead of editing it.
bool replacesProposal(uint8_t key) {
    return key != 0 && key != KEY_BACKSPACE && key != KEY_ENTER && key != KEY_ESC;
}

void drawInputWindow(Ui& ui, std::string_view prompt) {
    Screen& s = ui.screen;
    openWindow(ui,
               {.foreground = 0, .background = 7, .left = 10, .top = 6, .right = 70, .bottom = 11},
               FRAME_PLAIN, cp437("Eingabefenster"));
    setCursorVisible(ui, true);
    setTextColour(s, 0);
    writeText(s, "(Hilfe mit F1)");
    writeModeIndicator(ui, false);
    gotoXY(s, 1, PROMPT_ROW);
    setTextColour(s, 1);
    writeText(s, prompt);
    gotoXY(s, 1, FIELD_ROW);
    setBackgroundColour(s, 0);
    setTextColour(s, 15);
    clearToEndOfLine(s);
    writeVisibleText(ui);
    setTextColour(s, 7);
}

}  // namespace

InputAnswer askInput(Ui& ui, std::string_view defaultText, std::string_view prompt) {
    InputHistory& history = ui.history;
    InputLine line;
    line.proposalText = std::string(defaultText.substr(0, INPUT_CAPACITY));
    // Must come before the slot is filled, since inputLineText goes by historyCurrent.
    history.historyCurrent = history.historyHead;
    inputLineText(ui) = line.proposalText;
    drawInputWindow(ui, prompt.substr(0, PROMPT_CAPACITY));

    uint8_t key = readKey(ui);
    gotoXY(ui.screen, 1, FIELD_ROW);
    if (replacesProposal(key)) {
        inputLineText(ui).clear();
        clearToEndOfLine(ui.screen);
        line.cursorPos = 1;
    } else {
        // Writing the proposal again changes it from colour 15 to 7; for 100 characters the cursor
        // lands on 61.
        line.cursorPos = writeVisibleText(ui);
    }
    for (;;) {
        const uint8_t scanCode = key == 0 ? readKey(ui) : 0;
        if (key == KEY_ESC) {
            closeWindow(ui);
            return {line.proposalText, true};
        }
        editInputLine(ui, line, key, scanCode);
        if (key == KEY_ENTER) break;
        key = readKey(ui);
    }

    if (history.historyCurrent == history.historyHead) {
        history.historyHead = (history.historyHead + 1) % HISTORY_SLOTS;
        // With head 15 and tail 0, head becomes 0 and tail 1: the oldest input gives up its slot,
        // because equal indices would mean an empty ring.
        if (history.historyTail == history.historyHead)
            history.historyTail = (history.historyTail + 1) % HISTORY_SLOTS;
    }
    closeWindow(ui);
    return {history.slots[history.historyCurrent], false};
}

std::string inputText(Ui& ui, std::string_view defaultText, std::string_view prompt) {
    return askInput(ui, defaultText, prompt).text;
}

}  // namespace rz
