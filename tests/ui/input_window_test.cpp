#include "ui/input_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/support/headless_ui.h"
#include "ui/key_codes.h"
#include "ui/window.h"

namespace rz {
namespace {

constexpr int FIELD_SCREEN_ROW = 10;
constexpr int FIELD_LEFT = 10;

std::string field(const Ui& ui) {
    std::string text = screenRow(ui, FIELD_SCREEN_ROW, FIELD_LEFT, FIELD_LEFT + 60);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

void press(HeadlessBackend& b, uint8_t scanCode, int times = 1) {
    for (int i = 0; i < times; ++i) b.extendedKey(scanCode);
}

// Confirms one new input typed over the proposal.
void enter(HeadlessUi& h, const std::string& text) {
    h.backend.type(text + "\r");
    EXPECT_EQ(inputText(h.ui, "p", "?"), text);
}

TEST(InputWindow, LayoutColoursAndTheScreenLeftAsItWas) {
    HeadlessUi h;
    writeText(h.ui.screen, "darunter");
    gotoXY(h.ui.screen, 3, 2);
    setCursorVisible(h.ui, false);
    const auto cellsBefore = h.ui.screen.image.cells;
    std::string shown;
    uint8_t helpColour = 0, modeColour = 0, promptColour = 0, proposalColour = 0, fieldColour = 0,
            editedColour = 0;
    int cursorColumn = 0, cursorRow = 0;
    bool cursorShown = false;
    h.backend.inspect([&] {
        shown = screenText(h.ui, 4, 13);
        helpColour = attributeAt(h.ui, 10, 6);
        modeColour = attributeAt(h.ui, 61, 6);
        promptColour = attributeAt(h.ui, 10, 8);
        proposalColour = attributeAt(h.ui, 10, 10);
        fieldColour = attributeAt(h.ui, 70, 10);
        cursorColumn = h.ui.screen.image.cursorColumn;
        cursorRow = h.ui.screen.image.cursorRow;
        cursorShown = h.ui.screen.image.cursorVisible;
    });
    h.backend.extendedKey(SCAN_RIGHT);
    h.backend.inspect([&] { editedColour = attributeAt(h.ui, 10, 10); });
    h.backend.type("\r");
    EXPECT_EQ(inputText(h.ui, "DD.MM.JJ", cp437("Bitte Startdatum oder nichts eingeben")),
              "DD.MM.JJ");

    const std::string inner(63, ' ');
    EXPECT_EQ(shown,
              "\n"
              "       ╔══════════════════════╡ Eingabefenster ╞═══════════════════════╗\n"
              "       ║ (Hilfe mit F1)                                     [Einfügen] ║\n"
              "       ║" +
                  inner +
                  "║\n"
                  "       ║ Bitte Startdatum oder nichts eingeben                         ║\n"
                  "       ║" +
                  inner +
                  "║\n"
                  "       ║ DD.MM.JJ                                                      ║\n"
                  "       ║" +
                  inner +
                  "║\n"
                  "       ╚═══════════════════════════════════════════════════════════════╝\n"
                  "\n");
    EXPECT_EQ(helpColour, 0x70);  // black on light grey
    EXPECT_EQ(modeColour, 0x71);  // blue on light grey
    EXPECT_EQ(promptColour, 0x71);
    EXPECT_EQ(proposalColour, 0x0F);  // the proposal white on black
    EXPECT_EQ(fieldColour, 0x0F);     // the whole field row, column 61 included
    EXPECT_EQ(editedColour, 0x07);    // from the first key on light grey
    EXPECT_EQ(cursorColumn, 18);      // behind the proposal
    EXPECT_EQ(cursorRow, 10);
    EXPECT_TRUE(cursorShown);
    EXPECT_TRUE(h.ui.screen.image.cells == cellsBefore);
    EXPECT_EQ(h.ui.screen.image.cursorColumn, 3);
    EXPECT_EQ(h.ui.screen.image.cursorRow, 2);
    EXPECT_FALSE(h.ui.screen.image.cursorVisible);
    EXPECT_EQ(windowDepth(h.ui), 0);
}

TEST(InputWindow, PastedTextArrivesWholeWithItsEnters) {
    // The terminal passes a paste on at once, far more keys than the 16-slot ring holds.
    HeadlessUi h;
    std::string long200;
    for (int i = 0; i < 200; ++i) long200 += static_cast<char>('a' + i % 26);
    h.backend.paste("Firma Muster GmbH\rHauptstr. 1\r" + long200 + "\r");
    EXPECT_EQ(inputText(h.ui, "", "Name:"), "Firma Muster GmbH");
    EXPECT_EQ(inputText(h.ui, "", "Strasse:"), "Hauptstr. 1");
    EXPECT_EQ(inputText(h.ui, "", "Text:"), long200);
    EXPECT_EQ(h.backend.pendingEvents(), 0);
}

TEST(InputWindow, PromptIsCutToEightyCharacters) {
    HeadlessUi h;
    const std::string prompt = std::string(61, 'a') + std::string(19, 'b') + "ccccc";
    std::string rows;
    h.backend.inspect(
        [&] { rows = screenRow(h.ui, 8, 10, 70) + "|" + screenRow(h.ui, 9, 10, 70); });
    h.backend.type("\r");
    inputText(h.ui, "", prompt);
    EXPECT_EQ(rows, std::string(61, 'a') + "|" + std::string(19, 'b') + std::string(42, ' '));
}

TEST(InputWindow, ClicksDoNotEndTheInput) {
    HeadlessUi h;
    h.backend.type("abc");
    h.backend.leftClick(30, 9);
    h.backend.rightClick(30, 9);
    h.backend.middleClick(30, 9);
    h.backend.type("d");
    int depth = 0;
    h.backend.inspect([&] { depth = windowDepth(h.ui); });
    h.backend.type("\r");
    EXPECT_EQ(inputText(h.ui, "p", "?"), "abcd");
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(h.backend.pendingEvents(), 0);
}

TEST(InputWindow, EscAnswersTheUnchangedProposalAndTakesNoSlotOfTheRing) {
    HeadlessUi h;
    enter(h, "alt");
    const auto cellsBefore = h.ui.screen.image.cells;
    const std::function<void(HeadlessBackend&)> edits[] = {
        [](HeadlessBackend&) {},                    // Esc at once
        [](HeadlessBackend& b) { b.type("neu"); },  // over the proposal
        [](HeadlessBackend& b) {                    // within it
            press(b, SCAN_HOME);
            press(b, SCAN_DEL);
            b.type("x");
        },
    };
    for (const auto& edit : edits) {
        edit(h.backend);
        h.backend.type("\x1b");
        const InputAnswer answer = askInput(h.ui, "vorschlag", "?");
        EXPECT_TRUE(answer.escaped);
        EXPECT_EQ(answer.text, "vorschlag");
        EXPECT_EQ(windowDepth(h.ui), 0);
        EXPECT_EQ(h.ui.screen.image.cells, cellsBefore);
    }
    press(h.backend, SCAN_UP);  // the newest input of the ring is still the confirmed one
    h.backend.type("\r");
    const InputAnswer recalled = askInput(h.ui, "p", "?");
    EXPECT_EQ(recalled.text, "alt");
    EXPECT_FALSE(recalled.escaped);
}

TEST(InputWindow, WaitsForEnterWithoutEnd) {
    HeadlessUi h;
    h.backend.type("abc");
    h.backend.idle(600000);
    EXPECT_THROW(inputText(h.ui, "p", "?"), ScriptRunDry);
}

TEST(InputWindow, UpAndDownDoNothingWhileTheRingIsEmpty) {
    HeadlessUi h;
    press(h.backend, SCAN_UP);
    press(h.backend, SCAN_DOWN);
    h.backend.type("x\r");
    EXPECT_EQ(inputText(h.ui, "abc", "?"), "abcx");
    EXPECT_EQ(h.ui.history.historyHead, 1);
    EXPECT_EQ(h.ui.history.historyTail, 0);
}

TEST(InputWindow, UpAndDownBrowseEarlierInputsNewestFirst) {
    HeadlessUi h;
    for (const char* text : {"eins", "zwei", "drei"}) enter(h, text);

    // Up: the earlier inputs newest first, then this input's text again; Down goes back.
    const std::vector<std::string> upward = {"drei", "zwei", "eins", "neu", "drei"};
    std::vector<std::string> seen;
    for (size_t i = 0; i < upward.size(); ++i) {
        press(h.backend, SCAN_UP);
        h.backend.inspect([&] { seen.push_back(field(h.ui)); });
    }
    press(h.backend, SCAN_DOWN, 2);  // "neu", then "eins"
    h.backend.inspect([&] { seen.push_back(field(h.ui)); });
    int cursorColumn = 0;
    h.backend.inspect([&] { cursorColumn = h.ui.screen.image.cursorColumn - FIELD_LEFT + 1; });
    h.backend.type("\r");
    EXPECT_EQ(inputText(h.ui, "neu", "?"), "eins");
    EXPECT_EQ(seen, (std::vector<std::string>{"drei", "zwei", "eins", "neu", "drei", "eins"}));
    EXPECT_EQ(cursorColumn, 5);  // behind the shown text
    // A recalled input confirmed takes no new slot.
    EXPECT_EQ(h.ui.history.historyHead, 3);
    EXPECT_EQ(h.ui.history.historyTail, 0);
}

TEST(InputWindow, EditingARecalledInputChangesIt) {
    HeadlessUi h;
    enter(h, "eins");
    enter(h, "zwei");
    press(h.backend, SCAN_UP, 2);
    h.backend.type("!\r");
    EXPECT_EQ(inputText(h.ui, "neu", "?"), "eins!");

    std::string recalled;
    press(h.backend, SCAN_UP, 2);
    h.backend.inspect([&] { recalled = field(h.ui); });
    h.backend.type("\r");
    EXPECT_EQ(inputText(h.ui, "neu", "?"), "eins!");
    EXPECT_EQ(recalled, "eins!");
}

TEST(InputWindow, F3AfterBrowsingBringsBackTheProposal) {
    HeadlessUi h;
    enter(h, "eins");
    press(h.backend, SCAN_UP);
    h.backend.type("xy");
    press(h.backend, SCAN_F3);
    h.backend.type("!\r");
    EXPECT_EQ(inputText(h.ui, "neu", "?"), "neu!");
    EXPECT_EQ(h.ui.history.historyHead, 2);
    EXPECT_EQ(h.ui.history.slots[0], "einsxy");  // the edit of the browsed input stays
}

TEST(InputWindow, SixteenInputsLaterTheOldestIsGone) {
    HeadlessUi h;
    for (int i = 1; i <= 16; ++i) enter(h, "in" + std::to_string(i));
    EXPECT_EQ(h.ui.history.historyHead, 0);
    EXPECT_EQ(h.ui.history.historyTail, 1);

    // Up cycles through the 15 earlier inputs and this input's text, then starts again.
    std::vector<std::string> seen;
    for (int i = 0; i < 17; ++i) {
        press(h.backend, SCAN_UP);
        h.backend.inspect([&] { seen.push_back(field(h.ui)); });
    }
    press(h.backend, SCAN_DOWN);
    h.backend.inspect([&] { seen.push_back(field(h.ui)); });
    h.backend.type("\r");
    EXPECT_EQ(inputText(h.ui, "neu", "?"), "neu");
    std::vector<std::string> expected;
    for (int i = 16; i >= 2; --i) expected.push_back("in" + std::to_string(i));
    expected.push_back("neu");
    expected.push_back("in16");
    expected.push_back("neu");
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(h.ui.history.historyHead, 1);
    EXPECT_EQ(h.ui.history.historyTail, 2);
}

TEST(InputWindow, DownCyclesForwardThroughAWrappedRing) {
    HeadlessUi h;
    for (int i = 1; i <= 20; ++i) enter(h, "in" + std::to_string(i));
    // head 4, tail 5: the ring holds in6..in20 and this input's text.
    std::vector<std::string> seen;
    for (int i = 0; i < 16; ++i) {
        press(h.backend, SCAN_DOWN);
        h.backend.inspect([&] { seen.push_back(field(h.ui)); });
    }
    h.backend.type("\r");
    EXPECT_EQ(inputText(h.ui, "neu", "?"), "neu");
    std::vector<std::string> expected;
    for (int i = 6; i <= 20; ++i) expected.push_back("in" + std::to_string(i));
    expected.push_back("neu");
    EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace rz
