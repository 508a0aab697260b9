#include "ui/line_editor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/cp437.h"
#include "tests/support/headless_ui.h"
#include "ui/input_window.h"
#include "ui/key_codes.h"
#include "ui/window.h"

namespace rz {
namespace {

// The input window's field is text row 5 of the area 10..70 x 6..11: screen row 10, field
// column c on screen column 9 + c.
constexpr int FIELD_SCREEN_ROW = 10;
constexpr int FIELD_LEFT = 10;

// Scripts keys from a compact notation: named keys in braces ("{Home}", "{CtrlLeft}"), any
// other text typed as it stands (UTF-8).
void script(HeadlessBackend& b, std::string_view keys) {
    static const std::map<std::string, uint16_t, std::less<>> named = {
        {"Left", SCAN_LEFT << 8},
        {"Right", SCAN_RIGHT << 8},
        {"Home", SCAN_HOME << 8},
        {"End", SCAN_END << 8},
        {"CtrlLeft", SCAN_CTRL_LEFT << 8},
        {"CtrlRight", SCAN_CTRL_RIGHT << 8},
        {"Del", SCAN_DEL << 8},
        {"CtrlDel", SCAN_CTRL_DEL << 8},
        {"Ins", SCAN_INS << 8},
        {"F1", SCAN_F1 << 8},
        {"F3", SCAN_F3 << 8},
        {"F5", SCAN_F5 << 8},
        {"Up", SCAN_UP << 8},
        {"Down", SCAN_DOWN << 8},
        {"Bs", 0x0E08},
        {"Tab", 0x0F09},
        {"CtrlA", 0x1E01},
    };
    while (!keys.empty()) {
        const size_t brace = keys.find('{');
        if (brace != 0) {
            b.type(keys.substr(0, brace));
            if (brace == std::string_view::npos) return;
            keys.remove_prefix(brace);
        }
        const size_t close = keys.find('}');
        b.key(named.find(keys.substr(1, close - 1))->second);
        keys.remove_prefix(close + 1);
    }
}

std::string repeat(std::string_view key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += key;
    return keys;
}

// The 61 field columns as UTF-8, trailing blanks removed.
std::string fieldText(const Ui& ui) {
    std::string text = screenRow(ui, FIELD_SCREEN_ROW, FIELD_LEFT, FIELD_LEFT + VISIBLE_CHARS);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

int fieldCursorColumn(const Ui& ui) {
    return ui.screen.image.cursorColumn - FIELD_LEFT + 1;
}

struct Shown {
    std::string field;
    int cursorColumn = 0;
};

// One input window: the keys, then a look at the field, then Enter; returns the answer.
std::string runInput(HeadlessUi& h, std::string_view proposal, std::string_view keys,
                     Shown* shown = nullptr) {
    script(h.backend, keys);
    if (shown)
        h.backend.inspect([&h, shown] { *shown = {fieldText(h.ui), fieldCursorColumn(h.ui)}; });
    h.backend.type("\r");
    return inputText(h.ui, proposal, "?");
}

TEST(LineEditor, EditingKeys) {
    struct Case {
        const char* proposal;
        const char* keys;
        const char* answer;  // UTF-8; also the field, as every case fits into it
        int cursorColumn;
    };
    const Case cases[] = {
        // The first key decides whether the proposal is replaced or edited.
        {"DD.MM.JJ", "1", "1", 2},
        {"DD.MM.JJ", "", "DD.MM.JJ", 9},
        {"DD.MM.JJ", "{Right}", "DD.MM.JJ", 9},
        {"DD.MM.JJ", "{Right}1", "DD.MM.JJ1", 10},
        {"DD.MM.JJ", "{Tab}", "", 1},  // an ordinary character, though not one that is typed
        {"abcd", "{Bs}", "abc", 4},
        // Insert and overwrite.
        {"abcd", "{Home}X", "Xabcd", 2},
        {"abcd", "{Ins}{Home}X", "Xbcd", 2},
        {"abcd", "{Ins}YZ", "abcdYZ", 7},
        {"abcd", "{Left}{Left}XY", "abXYcd", 5},
        // Deleting.
        {"abcd", "{Home}{Bs}", "abcd", 1},
        {"abcd", "{Left}{Left}{Bs}", "acd", 2},
        {"abcd", "{Left}{Left}{Del}", "abd", 3},
        {"abcd", "{End}{Del}", "abcd", 5},
        {"abcd", "{Home}{Del}{Del}", "cd", 1},
        {"abcd", "{CtrlDel}", "", 1},
        {"abcd", "{CtrlDel}x", "x", 2},
        // Moving.
        {"abcd", "{Home}{Left}X", "Xabcd", 2},
        {"abcd", "{Right}{Right}X", "abcdX", 6},
        {"abcd", "{Home}{Right}{Right}X", "abXcd", 4},
        {"abcd", "{Home}{End}X", "abcdX", 6},
        {"one two three", "{CtrlLeft}X", "one two Xthree", 10},
        {"one two three", "{CtrlLeft}{CtrlLeft}X", "one Xtwo three", 6},
        {"one two three", "{CtrlLeft}{CtrlLeft}{CtrlLeft}{CtrlLeft}X", "Xone two three", 2},
        {"one  two", "{Left}{Left}{Left}{Left}{CtrlLeft}X", "Xone  two", 2},
        {"one two three", "{Home}{CtrlRight}X", "one Xtwo three", 6},
        {"one two three", "{Home}{CtrlRight}{CtrlRight}{CtrlRight}X", "one two threeX", 15},
        {"ab  ", "{Home}{CtrlRight}X", "ab X ", 5},  // stops on the last blank
        {"", "{CtrlLeft}{CtrlRight}x", "x", 2},
        // F3 brings back the proposal after any editing.
        {"abc", "xyz{F3}", "abc", 4},
        {"abc", "{CtrlDel}{F3}d", "abcd", 5},
        // Ignored: keys without meaning and characters that cannot be typed.
        {"abc", "{Right}{Tab}{CtrlA}{F5}éÇ½", "abc", 4},
        {"", "äöüÄÖÜßµ°ⁿ²~ ", "äöüÄÖÜßµ°ⁿ²~ ", 14},
    };
    for (const Case& c : cases) {
        HeadlessUi h;
        Shown shown;
        const std::string answer = runInput(h, cp437(c.proposal), c.keys, &shown);
        std::string field = c.answer;
        field.erase(field.find_last_not_of(' ') + 1);
        EXPECT_EQ(cp437ToUtf8(answer), c.answer) << c.proposal << " " << c.keys;
        EXPECT_EQ(shown.field, field) << c.proposal << " " << c.keys;
        EXPECT_EQ(shown.cursorColumn, c.cursorColumn) << c.proposal << " " << c.keys;
        EXPECT_EQ(h.backend.pendingEvents(), 0) << c.proposal << " " << c.keys;
    }
}

TEST(LineEditor, HoldsAtMost255Characters) {
    const std::string full(INPUT_CAPACITY, 'a');
    struct Case {
        std::string proposal;
        std::string keys;
        std::string answer;
    };
    const Case cases[] = {
        {full, "{Right}b", full},  // insert: full
        {full, "{Home}b", full},
        {full, "{Ins}{End}b", full},                                    // overwrite behind the end
        {full, "{Ins}{Home}b", "b" + full.substr(1)},                   // overwrite inside
        {full.substr(1), "{End}bc", full.substr(1) + "b"},              // the 255th fits, no 256th
        {std::string(300, 'c'), "", std::string(INPUT_CAPACITY, 'c')},  // proposal cut
    };
    for (const Case& c : cases) {
        HeadlessUi h;
        EXPECT_EQ(runInput(h, c.proposal, c.keys), c.answer) << c.keys;
    }
}

// Characters 1..70 of a text that shows where it is: "a".."z", "A".."Z", "0".."9" and so on.
std::string marked(int length) {
    static const std::string alphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-*/=()[]<>";
    return alphabet.substr(0, static_cast<size_t>(length));
}

std::string from(const std::string& text, int position, int count = VISIBLE_CHARS) {
    return text.substr(static_cast<size_t>(position - 1), static_cast<size_t>(count));
}

TEST(LineEditor, ScrollsLongTextsThroughTheSixtyColumnField) {
    const std::string long70 = marked(70);
    struct Case {
        const char* name;
        std::string proposal;
        std::string keys;
        std::string field;  // as shown
        int cursorColumn;
    };
    const Case cases[] = {
        {"the first 60 at the start", long70, "", from(long70, 1), 61},
        {"End shows the last 60", long70, "{End}", from(long70, 11), 61},
        {"Home after End", long70, "{End}{Home}", from(long70, 1), 1},
        {"typing scrolls one per character past column 60", "", marked(62), from(long70, 3), 61},
        {"60 typed characters fit", "", marked(60), from(long70, 1), 61},
        {"Left at column 1 scrolls back", long70, "{End}" + repeat("{Left}", 61), from(long70, 10),
         1},
        {"Right at column 61 scrolls on", long70, "{Home}" + repeat("{Right}", 61), from(long70, 2),
         61},
        {"Right up to column 61 does not scroll", long70, "{Home}" + repeat("{Right}", 60),
         from(long70, 1), 61},
        {"Ctrl+Right far behind the field", std::string(64, 'a') + " " + std::string(10, 'b'),
         "{Home}{CtrlRight}", std::string(49, 'a') + " " + std::string(10, 'b'), 51},
        {"Backspace at column 1 keeps the cursor in the field", long70,
         "{End}" + repeat("{Left}", 60) + "{Bs}", from(long70, 11), 1},
        // The field was scrolled over a text that is now short; word left to its start shows
        // the start again.
        {"Ctrl+Left back over a shortened text", std::string(30, 'a') + " " + std::string(39, 'b'),
         "{End}" + repeat("{Bs}", 20) + "{CtrlLeft}{CtrlLeft}",
         std::string(30, 'a') + " " + std::string(19, 'b'), 1},
    };
    for (const Case& c : cases) {
        HeadlessUi h;
        Shown shown;
        runInput(h, c.proposal, c.keys, &shown);
        EXPECT_EQ(shown.field, c.field) << c.name;
        EXPECT_EQ(shown.cursorColumn, c.cursorColumn) << c.name;
    }
}

TEST(LineEditor, InsertModeIsKeptForTheNextInputAndShown) {
    HeadlessUi h;
    EXPECT_TRUE(h.ui.history.insertMode);
    std::string indicator;
    uint8_t colour = 0;
    script(h.backend, "{Ins}");
    h.backend.inspect([&] {
        indicator = screenRow(h.ui, 6, 56, 70);
        colour = attributeAt(h.ui, 56, 6);
    });
    EXPECT_EQ(runInput(h, "abc", ""), "abc");
    EXPECT_EQ(indicator, "[Überschreiben]");
    EXPECT_EQ(colour, 0x74);  // red on light grey
    EXPECT_FALSE(h.ui.history.insertMode);

    // The next window starts in overwrite mode and says so; Ins turns it back.
    std::string before, after;
    uint8_t blankColour = 0, wordColour = 0;
    h.backend.inspect([&] { before = screenRow(h.ui, 6, 56, 70); });
    script(h.backend, "{Home}X{Ins}");
    h.backend.inspect([&] {
        after = screenRow(h.ui, 6, 56, 70);
        blankColour = attributeAt(h.ui, 56, 6);
        wordColour = attributeAt(h.ui, 61, 6);
    });
    EXPECT_EQ(runInput(h, "abc", "Y"), "XYbc");
    EXPECT_EQ(before, "[Überschreiben]");
    EXPECT_EQ(after, "     [Einfügen]");
    EXPECT_EQ(blankColour, 0x71);  // the five blanks are written in blue, too
    EXPECT_EQ(wordColour, 0x71);
    EXPECT_TRUE(h.ui.history.insertMode);
}

TEST(LineEditor, HelpListsTheKeysAndLeavesTheEditingAsItWas) {
    const std::string expected =
        "      ╔════════════════════╡ Hilfe zur Texteingabe ╞════════════════════╗\n"
        "      ║          Folgende Eingaben bzw. Befehle sind möglich:           ║\n"
        "      ║ --------------------------------------------------------------- ║\n"
        "      ║       >> Alle Textzeichen auf der normalen AT-Tastatur <<       ║\n"
        "      ║    ← - Zeichen links                     → - Zeichen rechts     ║\n"
        "      ║   ^← - Wort links                       ^→ - Wort rechts        ║\n"
        "      ║   ↑↓ - Ruft bis zu 16 der letzten Eingaben zurück               ║\n"
        "      ║   Home (Pos1)  - erstes Zeichen         End - letztes Zeichen   ║\n"
        "      ║   Backspace    -  zum löschen des linken Zeichens               ║\n"
        "      ║   Del  (Entf)  -  zum löschen des aktuellen Zeichens            ║\n"
        "      ║  ^Del (^Entf)  -  zum löschen der gesamten Zeile                ║\n"
        "      ║   Ins  (Einfg) -  wechselt zwischen einfügen und überschreiben  ║\n"
        "      ║   Esc          -  bricht ab: gilt, als wäre nichts eingegeben   ║\n"
        "      ║        F3: Stellt die ursprüngliche Textzeile wieder her.       ║\n"
        "      ║ --------------------------------------------------------------- ║\n"
        "      ║                                                                 ║\n"
        "      ╚═════════════════════════════════════════════════════════════════╝\n";
    struct Case {
        const char* name;
        std::function<void(HeadlessBackend&)> open, close;
    };
    const Case cases[] = {
        {"F1 and a key", [](HeadlessBackend& b) { b.extendedKey(SCAN_F1); },
         [](HeadlessBackend& b) { b.type("q"); }},
        {"Shift+F1 and a click", [](HeadlessBackend& b) { b.extendedKey(SCAN_SHIFT_F1); },
         [](HeadlessBackend& b) { b.leftClick(40, 12); }},
    };
    for (const Case& c : cases) {
        HeadlessUi h;
        std::string help, restoredField;
        uint8_t headerColour = 0, bodyColour = 0;
        int restoredColumn = 0;
        script(h.backend, "{Home}{Right}");
        c.open(h.backend);
        h.backend.inspect([&] {
            help = screenText(h.ui, 4, 20);
            headerColour = attributeAt(h.ui, 12, 5);
            bodyColour = attributeAt(h.ui, 12, 9);
        });
        c.close(h.backend);
        h.backend.inspect([&] {
            restoredField = fieldText(h.ui);
            restoredColumn = fieldCursorColumn(h.ui);
        });
        EXPECT_EQ(runInput(h, "abc", "X"), "aXbc") << c.name;
        EXPECT_EQ(help, expected) << c.name;
        EXPECT_EQ(headerColour, 0x2E) << c.name;  // yellow on green
        EXPECT_EQ(bodyColour, 0x1E) << c.name;    // yellow on blue
        EXPECT_EQ(restoredField, "abc") << c.name;
        EXPECT_EQ(restoredColumn, 2) << c.name;
        EXPECT_EQ(windowDepth(h.ui), 0) << c.name;
    }
}

TEST(LineEditor, AllowsTheTypedCharacterSetOnly) {
    int allowed = 0;
    for (int c = 0; c < 256; ++c) allowed += allowedInputChar(static_cast<uint8_t>(c)) ? 1 : 0;
    EXPECT_EQ(allowed, 106);
    EXPECT_TRUE(allowedInputChar(' '));
    EXPECT_TRUE(allowedInputChar('~'));
    EXPECT_FALSE(allowedInputChar(0x7F));
    EXPECT_FALSE(allowedInputChar(0x1F));
    EXPECT_FALSE(allowedInputChar(0x82));  // é
    for (uint8_t c : cp437("üäÄöÖÜßµ°ⁿ²")) EXPECT_TRUE(allowedInputChar(c)) << int(c);
}

}  // namespace
}  // namespace rz
