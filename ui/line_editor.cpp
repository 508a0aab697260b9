/*
 * Applies one key at a time to the current history slot and brings the field on the screen up to
 * date. editInputLine sorts the keys into characters, Backspace and extended keys and passes them
 * to small functions that share the slot's text and the positions in InputLine. These keep
 * cursorPos within 1 .. length + 1 and the cursor within field columns 1..61. Writing text moves
 * the screen cursor, so it is put back in its place after a redraw.
 */
#include "ui/line_editor.h"

#include <algorithm>
#include <string_view>

#include "platform/cp437.h"
#include "ui/key_codes.h"
#include "ui/key_input.h"
#include "ui/message_window.h"
#include "ui/ui.h"
#include "ui/window.h"

namespace rz {

namespace {

constexpr int FIELD_BACKGROUND = 0;
constexpr int FIELD_TEXT_COLOUR = 7;
constexpr int WINDOW_BACKGROUND = 7;
constexpr int INSERT_COLOUR = 1;
constexpr int OVERWRITE_COLOUR = 4;
constexpr int HELP_WIDTH = 63;
// Word right beyond the field scrolls so that the cursor stands in this column + 1.
constexpr int WORD_RIGHT_SCROLL = 50;

int textLength(Ui& ui) {
    return static_cast<int>(inputLineText(ui).size());
}

int cursorColumn(const InputLine& line) {
    return line.cursorPos - line.firstVisible + 1;
}

void place(Ui& ui, const InputLine& line) {
    gotoXY(ui.screen, cursorColumn(line), FIELD_ROW);
}

// The 60 characters from firstVisible (fewer at the end of the text); with clearing the rest of
// the row is blanked as well.
void redraw(Ui& ui, const InputLine& line, bool clearing = false) {
    gotoXY(ui.screen, 1, FIELD_ROW);
    const std::string& text = inputLineText(ui);
    const size_t first = static_cast<size_t>(line.firstVisible - 1);
    // firstVisible can be length + 1 after backspacing in a scrolled field; then there is nothing
    // to write, and clearing removes the last old character.
    if (first < text.size())
        writeText(ui.screen, std::string_view(text).substr(first, VISIBLE_CHARS));
    if (clearing) clearToEndOfLine(ui.screen);
}

// Positions outside the text, 0 included, count as not blank; wordLeft relies on this to run
// through to the start of the text.
bool isBlank(const std::string& text, int position) {
    return position >= 1 && position <= static_cast<int>(text.size()) && text[position - 1] == ' ';
}

// Shows the text of the current slot from its start, the cursor behind the shown part.
void showSlot(Ui& ui, InputLine& line) {
    line.firstVisible = 1;
    gotoXY(ui.screen, 1, FIELD_ROW);
    line.cursorPos = writeVisibleText(ui);
    clearToEndOfLine(ui.screen);
}

// Inserts, overwrites or appends c. Behind the end of the text both modes append. A full line of
// 255 characters refuses insertion everywhere, but overwriting inside it still works.
void typeCharacter(Ui& ui, InputLine& line, uint8_t c) {
    std::string& text = inputLineText(ui);
    const bool insertMode = ui.history.insertMode;
    if (!allowedInputChar(c)) return;
    if (insertMode && textLength(ui) >= INPUT_CAPACITY) return;
    const int column = cursorColumn(line);
    const size_t at = static_cast<size_t>(line.cursorPos - 1);
    if (line.cursorPos <= textLength(ui)) {
        if (insertMode)
            text.insert(at, 1, static_cast<char>(c));
        else
            text[at] = static_cast<char>(c);
    } else if (textLength(ui) < INPUT_CAPACITY) {
        text += static_cast<char>(c);
    } else {
        return;
    }
    ++line.cursorPos;
    // From column 61 the field scrolls along: cursorPos 61 and firstVisible 1 become 62 and 2, so
    // the cursor stays in column 61.
    if (column > VISIBLE_CHARS) ++line.firstVisible;
    redraw(ui, line);
    place(ui, line);
}

// Steps left first and then erases at the new position: in "abc" with cursorPos 3 it removes the b
// and leaves cursorPos 2. The redraw has to clear, or the former last character would stay
// visible.
void backspace(Ui& ui, InputLine& line) {
    if (line.cursorPos <= 1) return;
    --line.cursorPos;
    // With the cursor in column 1 of a scrolled field, the field moves back with it; otherwise the
    // column would become 0.
    line.firstVisible = std::min(line.firstVisible, line.cursorPos);
    inputLineText(ui).erase(static_cast<size_t>(line.cursorPos - 1), 1);
    redraw(ui, line, true);
    place(ui, line);
}

void cursorLeft(Ui& ui, InputLine& line) {
    if (line.cursorPos <= 1) return;
    const int column = cursorColumn(line);
    --line.cursorPos;
    // Scrolls by one character only when the cursor would leave the field on the left; elsewhere
    // the shown part stays as it is.
    if (line.firstVisible > 1 && column == 1) {
        --line.firstVisible;
        redraw(ui, line);
    }
    place(ui, line);
}

void cursorRight(Ui& ui, InputLine& line) {
    // The cursor may stand one place behind the last character, where typing appends, but no
    // further.
    if (line.cursorPos > textLength(ui)) return;
    const int column = cursorColumn(line);
    ++line.cursorPos;
    if (column > VISIBLE_CHARS) {
        ++line.firstVisible;
        redraw(ui, line);
    }
    place(ui, line);
}

// Goes to the start of the word on the left: one step back, over blanks, then over the word to the
// blank before it. In "ab cd" cursorPos 6 leads to 4, and 4 leads to 1.
void wordLeft(Ui& ui, InputLine& line) {
    const std::string& text = inputLineText(ui);
    if (line.cursorPos > 1) --line.cursorPos;
    while (line.cursorPos > 1 && isBlank(text, line.cursorPos)) --line.cursorPos;
    while (line.cursorPos > 0 && !isBlank(text, line.cursorPos)) --line.cursorPos;
    // The loop stops on the blank before the word, or on 0 at the start of the text, so one step
    // forward gives the first letter.
    ++line.cursorPos;
    const int firstBefore = line.firstVisible;
    line.firstVisible = std::min(line.firstVisible, line.cursorPos);
    place(ui, line);
    // A field scrolled back over a shortened text must show the new start as well.
    if (textLength(ui) > VISIBLE_CHARS || line.firstVisible != firstBefore) {
        redraw(ui, line);
        place(ui, line);
    }
}

// Goes to the start of the next word. Without a further blank the cursor ends behind the text;
// blanks at the end of the text stop it on the last one.
void wordRight(Ui& ui, InputLine& line) {
    const std::string& text = inputLineText(ui);
    const int length = textLength(ui);
    while (line.cursorPos <= length && !isBlank(text, line.cursorPos)) ++line.cursorPos;
    while (line.cursorPos < length && isBlank(text, line.cursorPos)) ++line.cursorPos;
    // Column 61 is still allowed. With firstVisible 1, cursorPos 70 exceeds 61, so firstVisible
    // becomes 20 and the cursor stands in column 51.
    if (line.cursorPos > line.firstVisible + VISIBLE_CHARS)
        line.firstVisible = line.cursorPos - WORD_RIGHT_SCROLL;
    // A text of at most 60 characters cannot push the cursor past the field here, so its shown
    // part has not changed.
    if (length > VISIBLE_CHARS) redraw(ui, line, true);
    place(ui, line);
}

void toggleInsertMode(Ui& ui, const InputLine& line) {
    ui.history.insertMode = !ui.history.insertMode;
    writeModeIndicator(ui, true);
    // The indicator leaves its own colours set; without this, text typed next would appear in
    // them.
    setBackgroundColour(ui.screen, FIELD_BACKGROUND);
    setTextColour(ui.screen, FIELD_TEXT_COLOUR);
    place(ui, line);
}

void historyUp(Ui& ui, InputLine& line) {
    InputHistory& h = ui.history;
    if (h.historyHead == h.historyTail) return;
    // Below slot 0 the ring goes on at 15 if it has wrapped (head 3, tail 4). Otherwise it goes on
    // at the head, as the slots above it are not yet used: with head 2 and tail 0 the order is 2,
    // 1, 0, 2.
    if (--h.historyCurrent < 0)
        h.historyCurrent = h.historyHead < h.historyTail ? HISTORY_SLOTS - 1 : h.historyHead;
    showSlot(ui, line);
}

void historyDown(Ui& ui, InputLine& line) {
    InputHistory& h = ui.history;
    if (h.historyHead == h.historyTail) return;
    ++h.historyCurrent;
    // The counterpart of historyUp: with head 2 and tail 0, slot 2 is followed by 0; with head 3
    // and tail 4, slot 15 is followed by 0.
    if ((h.historyHead < h.historyTail && h.historyCurrent > HISTORY_SLOTS - 1) ||
        (h.historyHead > h.historyTail && h.historyCurrent > h.historyHead))
        h.historyCurrent = 0;
    showSlot(ui, line);
}

void editExtendedKey(Ui& ui, InputLine& line, uint8_t scanCode) {
    std::string& text = inputLineText(ui);
    switch (scanCode) {
        case SCAN_LEFT:
            cursorLeft(ui, line);
            break;
        case SCAN_RIGHT:
            cursorRight(ui, line);
            break;
        case SCAN_HOME:
            line.cursorPos = line.firstVisible = 1;
            redraw(ui, line);
            gotoXY(ui.screen, 1, FIELD_ROW);
            break;
        case SCAN_END:
            line.cursorPos = textLength(ui) + 1;
            // For 100 characters cursorPos is 101 and firstVisible 41, which shows 41 .. 100 with
            // the cursor in column 61.
            line.firstVisible = textLength(ui) > VISIBLE_CHARS ? line.cursorPos - VISIBLE_CHARS : 1;
            redraw(ui, line);
            place(ui, line);
            break;
        case SCAN_CTRL_LEFT:
            wordLeft(ui, line);
            break;
        case SCAN_CTRL_RIGHT:
            wordRight(ui, line);
            break;
        case SCAN_DEL:
            // Behind the last character there is nothing to delete, and the cursor stays put in
            // either case.
            if (line.cursorPos > textLength(ui)) break;
            text.erase(static_cast<size_t>(line.cursorPos - 1), 1);
            redraw(ui, line, true);
            place(ui, line);
            break;
        case SCAN_CTRL_DEL:
            text.clear();
            line.cursorPos = line.firstVisible = 1;
            gotoXY(ui.screen, 1, FIELD_ROW);
            clearToEndOfLine(ui.screen);
            break;
        case SCAN_INS:
            toggleInsertMode(ui, line);
            break;
        case SCAN_F3:
            ui.history.historyCurrent = ui.history.historyHead;
            // Looks the slot up again, because the reference text still names the slot that was
            // current before. A recalled input therefore keeps its changes, and the proposal goes
            // into the head slot.
            inputLineText(ui) = line.proposalText;
            showSlot(ui, line);
            break;
        case SCAN_UP:
            historyUp(ui, line);
            break;
        case SCAN_DOWN:
            historyDown(ui, line);
            break;
        case SCAN_F1:
        case SCAN_SHIFT_F1:
            showInputHelp(ui);
            break;
        default:
            break;
    }
}

void writeHelpLines(Ui& ui) {
    Screen& s = ui.screen;
    // CP437 shows these control codes as arrows, so they are written as characters of the text.
    const std::string left(1, '\x1b'), right(1, '\x1a'), up(1, '\x18'), down(1, '\x19');
    writeLine(s,
              "   " + left + " - Zeichen links                     " + right + " - Zeichen rechts");
    writeLine(s, "  ^" + left + " - Wort links                       ^" + right + " - Wort rechts");
    writeLine(s, "  " + up + down + cp437(" - Ruft bis zu ") + std::to_string(HISTORY_SLOTS) +
                     cp437(" der letzten Eingaben zurück"));
    writeLine(s, "  Home (Pos1)  - erstes Zeichen         End - letztes Zeichen");
    writeLine(s, cp437("  Backspace    -  zum löschen des linken Zeichens"));
    writeLine(s, cp437("  Del  (Entf)  -  zum löschen des aktuellen Zeichens"));
    writeLine(s, cp437(" ^Del (^Entf)  -  zum löschen der gesamten Zeile"));
    writeLine(s, cp437("  Ins  (Einfg) -  wechselt zwischen einfügen und überschreiben"));
    writeLine(s, cp437("  Esc          -  bricht ab: gilt, als wäre nichts eingegeben"));
    writeCentredLine(ui, cp437("  F3: Stellt die ursprüngliche Textzeile wieder her."));
}

}  // namespace

// Control characters and 7Fh are refused, so a key such as Tab, which reaches typeCharacter,
// leaves the text unchanged.
bool allowedInputChar(uint8_t c) {
    if (c >= 0x20 && c <= 0x7E) return true;
    switch (c) {
        case 0x81:  // ü
        case 0x84:  // ä
        case 0x8E:  // Ä
        case 0x94:  // ö
        case 0x99:  // Ö
        case 0x9A:  // Ü
        case 0xE1:  // ß
        case 0xE6:  // µ
        case 0xF8:  // °
        case 0xFC:  // ⁿ
        case 0xFD:  // ²
            return true;
        default:
            return false;
    }
}

// The reference belongs to the slot current at the time of the call and does not follow a later
// change of historyCurrent.
std::string& inputLineText(Ui& ui) {
    return ui.history.slots[ui.history.historyCurrent];
}

int writeVisibleText(Ui& ui) {
    const std::string_view shown = std::string_view(inputLineText(ui)).substr(0, VISIBLE_CHARS);
    writeText(ui.screen, shown);
    return static_cast<int>(shown.size()) + 1;
}

// Leaves the background and text colour of the indicator set, so the caller must choose its own
// before writing on. A freshly opened window has no longer form to cover and passes false.
void writeModeIndicator(Ui& ui, bool fromColumn47) {
    Screen& s = ui.screen;
    setBackgroundColour(s, WINDOW_BACKGROUND);
    if (ui.history.insertMode) {
        gotoXY(s, fromColumn47 ? 47 : 52, MODE_ROW);
        setTextColour(s, INSERT_COLOUR);
        writeText(s, cp437(fromColumn47 ? "     [Einfügen]" : "[Einfügen]"));
    } else {
        gotoXY(s, 47, MODE_ROW);
        setTextColour(s, OVERWRITE_COLOUR);
        writeText(s, cp437("[Überschreiben]"));
    }
}

// Enter and Esc are left to the caller's loop, which ends the input on them.
void editInputLine(Ui& ui, InputLine& line, uint8_t character, uint8_t scanCode) {
    switch (character) {
        case 0:
            editExtendedKey(ui, line, scanCode);
            break;
        case KEY_BACKSPACE:
            backspace(ui, line);
            break;
        case KEY_ENTER:
        case KEY_ESC:
            break;
        default:
            typeCharacter(ui, line, character);
            break;
    }
}

void showInputHelp(Ui& ui) {
    Screen& s = ui.screen;
    openWindow(ui,
               {.foreground = 14, .background = 1, .left = 9, .top = 5, .right = 71, .bottom = 19},
               FRAME_DISSOLVE, cp437("Hilfe zur Texteingabe"));
    setBackgroundColour(s, 2);
    clearToEndOfLine(s);
    writeCentredLine(ui, cp437("Folgende Eingaben bzw. Befehle sind möglich:"));
    setBackgroundColour(s, 1);
    // The window spans columns 9 to 71, which makes 63, so the dashes fill a whole row.
    writeText(s, std::string(HELP_WIDTH, '-'));
    writeCentredLine(ui, cp437(">> Alle Textzeichen auf der normalen AT-Tastatur <<"));
    writeHelpLines(ui);
    writeText(s, std::string(HELP_WIDTH, '-'));
    setBackgroundColour(s, 2);
    clearToEndOfLine(s);
    waitForKey(ui, 0);
    closeWindow(ui);
}

}  // namespace rz
