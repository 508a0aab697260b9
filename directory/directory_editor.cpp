/*
 * Runs a list window in which speed-dial and phone-book entries are renumbered, renamed, cleared,
 * exchanged and given a project. editSpeedDial settles the number to assign, opens the window and
 * loops: draw the list, read a key, pass it to handleExtendedKey or handleKey, which change the
 * shared EditorView or the entries in the context. Names and numbers live in the directory but
 * projects in the configuration record, so a change must set the flag of the right one. After the
 * loop the directory index of the stored charge entries is rebuilt, since it was found with the
 * old numbers.
 */
#include "directory/directory_editor.h"

#include <algorithm>

#include "base/german_text.h"
#include "base/message_code.h"
#include "base/text_format.h"
#include "directory/directory_index.h"
#include "directory/number_lookup.h"
#include "platform/cp437.h"
#include "ui/ask_yes_no.h"
#include "ui/error_catalog.h"
#include "ui/key_codes.h"
#include "ui/key_input.h"
#include "ui/mouse_layer.h"
#include "ui/screen.h"
#include "ui/ui.h"
#include "ui/ui_reporter.h"
#include "ui/window.h"

namespace rz {
namespace {

constexpr uint8_t KEY_CTRL_C = 0x03;
constexpr uint8_t KEY_CTRL_V = 0x16;
constexpr int LIST_LEFT = 9, LIST_RIGHT = 73, LIST_TOP = 7;
constexpr int TEXT_COLOUR = 0;
constexpr int BACKGROUND = 15;
constexpr int CURSOR_BACKGROUND = 14;
constexpr size_t NAME_COLUMNS = 32;
constexpr size_t NUMBER_COLUMNS = 18;
constexpr int MAX_PROJECT = 25;
constexpr size_t TRUNK_PREFIX_FROM = 7;                      // longer numbers get a leading "0"
constexpr size_t INTERNATIONAL_PREFIX_FROM = 11;             // longer ones a second "0"
constexpr size_t MAX_NAME_INPUT_LENGTH = NAME_CAPACITY - 1;  // the NUL end mark follows

/// The editor's state while it is open.
struct EditorView {
    EntryRange range;
    int rows = 10;  // R: the view shows entries top..top + R
    // An entry index like top and bottom, not a screen row; the key functions keep it between
    // those two.
    int cursor = 1;
    int top = 1;
    int bottom = 1;
    SpeedDialEntry clipboard;
    int clipboardProject = 0;
};

// A name holding just its end mark counts as no name, so an entry emptied by clearEntry is free
// here.
bool hasNumberOrName(const SpeedDialEntry& entry) {
    return !entry.number.empty() || !visibleName(entry).empty();
}

std::string listLine(const SpeedDialEditContext& context, int index) {
    const SpeedDialEntry& entry = context.directory.entries[index];
    std::string name = entry.name;
    // The NUL end mark is part of the stored string and would otherwise go to the screen as a
    // character.
    std::replace(name.begin(), name.end(), NAME_END, ' ');
    std::string line = index <= PART_ONE_LAST ? "  #" : "   ";
    line += intText(static_cast<unsigned>(index + SPEED_DIAL_CODE_OFFSET), 3);
    line += rightAligned(name, NAME_COLUMNS);
    line += rightAligned(entry.number, NUMBER_COLUMNS);
    const int project = context.config.record.speedDialProject[index];
    line += project != 0 ? "  P" + intText(static_cast<unsigned>(project), 2) + " " : "  --- ";
    return line;
}

void drawList(Ui& ui, const SpeedDialEditContext& context, const EditorView& view) {
    Screen& screen = ui.screen;
    setWindow(screen, LIST_LEFT, LIST_TOP, LIST_RIGHT, view.rows + 9);
    setTextColour(screen, TEXT_COLOUR);
    setBackgroundColour(screen, BACKGROUND);
    clearWindow(screen);
    for (int k = view.top; k <= view.bottom; ++k) {
        gotoXY(screen, 1, k - view.top + 1);
        setBackgroundColour(screen, k == view.cursor ? CURSOR_BACKGROUND : BACKGROUND);
        writeText(screen, listLine(context, k));
        setBackgroundColour(screen, BACKGROUND);
    }
}

/// The first entries of the range when the cursor stands near its start, else the cursor two
/// lines below the top; the view never reaches past the end of the range.
void placeView(EditorView& view) {
    view.top = std::max(view.range.first, view.cursor - 2);
    view.bottom = view.top + view.rows;
    if (view.bottom > view.range.last) {
        view.bottom = view.range.last;
        // With rows 10 and last 400, cursor 395 first gives 393..403, then 390..400. A range that
        // is present spans at least 200 entries and rows is at most 30, so this top stays inside
        // the range.
        view.top = view.range.last - view.rows;
    }
}

void keyHome(EditorView& view) {
    view.cursor = view.range.first;
    view.top = view.range.first;
    view.bottom = view.top + view.rows - 1;
}

void keyEnd(EditorView& view) {
    view.cursor = view.range.last;
    view.bottom = view.range.last;
    view.top = view.range.last - view.rows;
}

void keyUp(EditorView& view) {
    if (view.cursor <= view.range.first) return;
    --view.cursor;
    if (view.cursor < view.top) {
        --view.top;
        --view.bottom;
    }
}

void keyDown(EditorView& view) {
    if (view.cursor >= view.range.last) return;
    ++view.cursor;
    if (view.cursor > view.bottom) {
        ++view.top;
        ++view.bottom;
    }
}

// With rows 10, top 21 and cursor 23 become 11 and 13, and bottom 21 keeps the old top entry in
// sight. When less than a full step is left, view and cursor go to the first entry.
void keyPageUp(EditorView& view) {
    if (view.top - view.rows >= view.range.first) {
        view.top -= view.rows;
        view.cursor -= view.rows;
    } else {
        view.top = view.range.first;
        view.cursor = view.range.first;
    }
    view.bottom = view.top + view.rows;
}

// The old bottom entry becomes the new top. With rows 10 and last 400, bottom 389 still moves on
// to 399, while bottom 390 jumps to the end and puts the cursor on entry 400.
void keyPageDown(EditorView& view) {
    if (view.bottom < view.range.last - view.rows) {
        view.top = view.bottom;
        view.bottom += view.rows;
        view.cursor += view.rows;
    } else {
        view.top = view.range.last - view.rows;
        view.bottom = view.range.last;
        view.cursor = view.range.last;
    }
}

void assignNumber(Ui& ui, SpeedDialEditContext& context, int index, std::string number) {
    SpeedDialEntry& entry = context.directory.entries[index];
    markEntryChanged(context.directory, index);
    number = numberWithTrunkPrefix(std::move(number));
    // There is no question for a free entry or an unchanged number, so Shift+Ins goes straight to
    // the name unless the prefix rule alters the entry's number.
    if (entry.number == number || entry.number.size() < 2 ||
        askYesNo(ui, cp437("Rufnummer neu zuordnen/überschreiben [J/N] ? "), ui.settings.soundOn))
        assignEntry(ui, context, index, number);
}

void clearEntry(SpeedDialEditContext& context, int index) {
    // The name becomes a lone end mark, the same form nameFromInput gives an empty answer.
    context.directory.entries[index] = {"", std::string(1, NAME_END)};
    context.config.record.speedDialProject[index] = 0;
    markEntryChanged(context.directory, index);
    context.config.configChanged = true;
}

// Swaps rather than copies, so the overwritten entry and its project land in the clipboard. Copy A
// from entry 5, paste on entry 8 holding B, then paste on entry 5, and the two have changed
// places. After a paste on a free entry the clipboard is empty and the next paste does nothing.
void exchangeWithClipboard(SpeedDialEditContext& context, EditorView& view) {
    if (!hasNumberOrName(view.clipboard)) return;
    const int k = view.cursor;
    std::swap(context.directory.entries[k], view.clipboard);
    int project = context.config.record.speedDialProject[k];
    std::swap(project, view.clipboardProject);
    context.config.record.speedDialProject[k] = static_cast<uint8_t>(project);
    markEntryChanged(context.directory, k);
    context.config.configChanged = true;
}

void typeProjectDigit(Ui& ui, SpeedDialEditContext& context, int index, int digit) {
    if (!hasNumberOrName(context.directory.entries[index])) return;
    uint8_t& project = context.config.record.speedDialProject[index];
    bool tooMany = false;
    project = static_cast<uint8_t>(projectAfterDigit(project, digit, tooMany));
    if (tooMany) showMessage(ui, MessageCode::MaxProjects);
    // Set after a rejected second digit too, because the stored project has then become 0.
    context.config.configChanged = true;
}

void markWildcard(Ui& ui, SpeedDialEditContext& context, int index) {
    if (index <= PART_ONE_LAST) {
        showMessage(ui, MessageCode::WildcardsOnlySecondPart);
        return;
    }
    std::string& number = context.directory.entries[index].number;
    if (number.empty()) return;
    number = extendWildcard(std::move(number));
    // Set directly, without markEntryChanged, as only entries above 200 get this far.
    context.directory.phoneBookChanged = true;
}

/// Acts on an extended key.
void handleExtendedKey(Ui& ui, SpeedDialEditContext& context, EditorView& view,
                       const std::string& givenNumber, uint8_t scanCode) {
    switch (scanCode) {
        case SCAN_F1:
            // The callback may be unset, and calling an empty std::function throws.
            if (context.showHelp) context.showHelp(ui);
            break;
        case SCAN_HOME:
            keyHome(view);
            break;
        case SCAN_END:
            keyEnd(view);
            break;
        case SCAN_UP:
            keyUp(view);
            break;
        case SCAN_DOWN:
            keyDown(view);
            break;
        case SCAN_PGUP:
            keyPageUp(view);
            break;
        case SCAN_PGDN:
            keyPageDown(view);
            break;
        case SCAN_INS: {
            // Shift proposes the entry's own number, plain Ins the number the editor was opened
            // with.
            const bool shift = (shiftState(ui) & (SHIFT_LEFT | SHIFT_RIGHT)) != 0;
            assignNumber(ui, context, view.cursor,
                         shift ? context.directory.entries[view.cursor].number : givenNumber);
            break;
        }
        case SCAN_DEL:
            clearEntry(context, view.cursor);
            break;
        default:
            break;
    }
}

/// Acts on an ordinary key (upper-cased); false when the editor is left.
bool handleKey(Ui& ui, SpeedDialEditContext& context, EditorView& view, uint8_t key) {
    SpeedDialEntry& entry = context.directory.entries[view.cursor];
    switch (key) {
        case 'Q':
        case KEY_ESC:
            return false;
        case KEY_CTRL_C:
            view.clipboard = entry;
            view.clipboardProject = context.config.record.speedDialProject[view.cursor];
            break;
        case KEY_CTRL_V:
            exchangeWithClipboard(context, view);
            break;
        case '+':
            if (entry.number.size() <= NUMBER_CAPACITY - 1) entry.number.insert(0, "0");
            markEntryChanged(context.directory, view.cursor);
            break;
        case '-':
            if (!entry.number.empty()) entry.number.erase(0, 1);
            markEntryChanged(context.directory, view.cursor);
            break;
        case 'X':
            markWildcard(ui, context, view.cursor);
            break;
        default:
            if (key >= '0' && key <= '9') typeProjectDigit(ui, context, view.cursor, key - '0');
            break;
    }
    return true;
}

/// The leading digits of a charge entry's number.
std::string leadingDigits(std::string_view number) {
    std::string digits;
    for (const char c : number) {
        if (c < '0' || c > '9') break;
        digits += c;
    }
    return digits;
}

}  // namespace

std::string numberWithTrunkPrefix(std::string number) {
    if (number.size() > TRUNK_PREFIX_FROM && number[0] != '0') number.insert(0, "0");
    // This test sees the result of the one above: "12345678901" has 11 characters, becomes
    // "012345678901" with 12 and then "0012345678901", while "12345678" gets just one zero. The
    // length is tested first, which keeps number[1] in bounds.
    if (number.size() > INTERNATIONAL_PREFIX_FROM && number[1] != '0') number.insert(0, "0");
    return number;
}

std::string nameFromInput(std::string_view answer) {
    std::string name(answer.substr(0, MAX_NAME_INPUT_LENGTH));
    // The end mark is added before a leading NUL is removed, so an empty answer and a lone NUL
    // both end as a single end mark, and the name is not empty when end() - 1 is taken below. NUL
    // + "Bob" grows to NUL + "Bob" + NUL and ends as "Bob" + NUL.
    if (name.empty() || name.back() != NAME_END) name += NAME_END;
    if (name.size() > 1 && name.front() == NAME_END) name.erase(0, 1);
    std::replace(name.begin(), name.end() - 1, NAME_END, ' ');
    return name;
}

std::string extendWildcard(std::string number) {
    if (number.empty()) return number;
    const size_t first = number.find(WILDCARD);
    // Repeated calls turn "12345" into "1234x", then "123xx". A wildcard at position 0 has nothing
    // in front of it, so first - 1 would wrap around; that case takes the last character.
    if (first == std::string::npos || first == 0)
        number.back() = WILDCARD;
    else
        number[first - 1] = WILDCARD;
    return number;
}

int projectAfterDigit(int current, int digit, bool& tooMany) {
    tooMany = false;
    // A one-digit project takes the digit as its second one; 0 or a two-digit project starts
    // afresh. Typing 2 and 5 gives 25, a further 3 gives 3, but 2 and 6 make 26, which is rejected
    // and leaves 0.
    if (current < 1 || current > 9) return digit;
    const int project = 10 * current + digit;
    if (project <= MAX_PROJECT) return project;
    tooMany = true;
    return 0;
}

void assignEntry(Ui& ui, SpeedDialEditContext& context, int index, std::string_view number) {
    SpeedDialEntry& entry = context.directory.entries[index];
    const std::string given(number.substr(0, NUMBER_CAPACITY));
    const InputAnswer answer =
        context.inputText(ui, entry.name, cp437("Zuordnung für Rufnummer: ") + given);
    if (answer.escaped) return;
    entry.number = given;
    entry.name = nameFromInput(answer.text);
    markEntryChanged(context.directory, index);
}

void editSpeedDial(Ui& ui, SpeedDialEditContext& context, int visibleIndex,
                   std::string_view number) {
    const std::string givenNumber =
        visibleIndex != 0 ? leadingDigits(visibleEntry(context.store, visibleIndex).record.number)
                          : std::string(number);
    // This check and the one for an empty range come before saveScreen, so their early returns
    // have nothing to restore.
    if (givenNumber.size() < 2) {
        showMessage(ui, MessageCode::NoValidNumber);
        return;
    }
    EditorView view;
    view.range = entryRange(context.directory.directoryParts);
    if (context.directory.entries.empty() || view.range.first > view.range.last) return;
    view.rows = screenRows(ui.screen) > 40 ? 30 : 10;

    hideMousePointer(ui);
    saveScreen(ui);
    showMousePointer(ui);
    drawWindow(ui,
               {.foreground = TEXT_COLOUR,
                .background = BACKGROUND,
                .left = 5,
                .top = 3,
                .right = 75,
                .bottom = view.rows + 9},
               FRAME_PLAIN, "Kurzwahlverzeichnis");
    setCursorVisible(ui, false);
    writeLine(ui.screen, "");
    writeCentredLine(ui, cp437("Eintrag auswählen und öffnen mit <Einfg> bzw <Shift>+<Einfg>"));
    writeCentredLine(ui,
                     cp437("Ende mit <Q> oder <Esc>. x für Rufnummerwildcard. Hilfe mit <F1>."));
    writeLine(ui.screen, "");

    uint16_t found = 0;
    view.cursor = lookupNumber(context.directory, givenNumber, found) ? found : view.range.first;
    placeView(view);

    for (;;) {
        drawList(ui, context, view);
        flushKeys(ui.keyboard);
        const char typed = static_cast<char>(readKey(ui));
        const auto key = static_cast<uint8_t>(upperCaseGerman(std::string_view(&typed, 1))[0]);
        // A zero byte announces an extended key whose scan code is read next; it must be fetched
        // before the loop flushes the keyboard again.
        if (key == 0) {
            handleExtendedKey(ui, context, view, givenNumber, readKey(ui));
        } else if (!handleKey(ui, context, view, key)) {
            break;
        }
    }

    // The rebuild may write progress lines, so it gets the emptied list area and runs before the
    // old screen is restored.
    setWindow(ui.screen, LIST_LEFT, LIST_TOP, LIST_RIGHT, view.rows + 9);
    setBackgroundColour(ui.screen, BACKGROUND);
    clearWindow(ui.screen);
    UiReporter reporter(ui);
    buildDirectoryIndex(reporter, context.directory, context.store, context.config.record.cpuFast);
    hideMousePointer(ui);
    restoreScreen(ui);
    showMousePointer(ui);
    clearMouseState(ui);
}

}  // namespace rz
