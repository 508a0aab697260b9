/*
 * Drives the yes/no question with scripted input and checks its answer, its picture and what it
 * leaves behind. askYesNo returns only once it has an answer, so keys, clicks and waits are queued
 * on the backend beforehand. A look at the open window has to be queued too, as an inspect step
 * ahead of the answering key.
 */
#include "ui/ask_yes_no.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/cp437.h"
#include "tests/support/headless_ui.h"
#include "ui/key_codes.h"
#include "ui/window.h"

namespace rz {
namespace {

// Screen row 9 (0-based 8) holds "[ Ja ]" in 0-based columns 29..34 and "[ Nein ]" in 41..48.
constexpr int BUTTON_ROW = 8;

TEST(AskYesNo, ShowsTheQuestionAndLeavesTheScreenAsItWas) {
    HeadlessUi h;
    writeText(h.ui.screen, "darunter");
    gotoXY(h.ui.screen, 4, 3);
    const auto cellsBefore = h.ui.screen.image.cells;
    std::string shown;
    h.backend.inspect([&] { shown = screenText(h.ui, 6, 12); });
    h.backend.type("j");
    EXPECT_TRUE(askYesNo(h.ui, cp437("Speichern (J/N) ? "), false));

    const std::string inner(73, ' ');
    // The frame has 73 inner cells. The question has 18 characters with its trailing blank, and
    // (73 - 18) / 2 puts 27 blanks before it; the 20 cells of the button row get 26. The empty
    // last row shows that the window ends at row 11.
    EXPECT_EQ(shown,
              "  ╔════════════════════════════╡ >> Abfrage << ╞════════════════════════════╗\n"
              "  ║" +
                  inner +
                  "║\n"
                  "  ║" +
                  std::string(27, ' ') + "Speichern (J/N) ?" + std::string(29, ' ') +
                  "║\n"
                  "  ║" +
                  std::string(26, ' ') + "[ Ja ]      [ Nein ]" + std::string(27, ' ') +
                  "║\n"
                  "  ║" +
                  inner +
                  "║\n"
                  "  ╚═════════════════════════════════════════════════════════════════════════╝\n"
                  "\n");
    EXPECT_TRUE(h.ui.screen.image.cells == cellsBefore);
    EXPECT_EQ(h.ui.screen.image.cursorColumn, 4);
    EXPECT_EQ(h.ui.screen.image.cursorRow, 3);
    EXPECT_TRUE(h.ui.screen.image.cursorVisible);
    EXPECT_EQ(windowDepth(h.ui), 0);
}

TEST(AskYesNo, LongQuestionShowsItsFirstSixtyCharacters) {
    HeadlessUi h;
    const std::string question = std::string(60, 'a') + std::string(10, 'b');
    std::string row;
    h.backend.inspect([&] { row = screenRow(h.ui, 8, 5, 75); });
    h.backend.type("n");
    EXPECT_FALSE(askYesNo(h.ui, question, false));
    // 73 inner cells less 60 leave 6 blanks before the text and 7 behind it. The captured columns
    // 5 to 75 leave out one cell at each side, hence 5 and 6.
    EXPECT_EQ(row, std::string(5, ' ') + std::string(60, 'a') + std::string(6, ' '));
}

TEST(AskYesNo, AnswersByKey) {
    struct Case {
        std::function<void(HeadlessBackend&)> script;
        bool answer;
        const char* name;
    };
    const Case cases[] = {
        {[](HeadlessBackend& b) { b.type("j"); }, true, "j"},
        {[](HeadlessBackend& b) { b.type("J"); }, true, "J"},
        {[](HeadlessBackend& b) { b.type("y"); }, true, "y"},
        {[](HeadlessBackend& b) { b.type("Y"); }, true, "Y"},
        {[](HeadlessBackend& b) { b.type("n"); }, false, "n"},
        {[](HeadlessBackend& b) { b.type("N"); }, false, "N"},
        // Shift+F6 arrives as 0 and 59h, which is "Y".
        {[](HeadlessBackend& b) { b.extendedKey(SCAN_SHIFT_F6); }, true, "Shift+F6"},
    };
    for (const Case& c : cases) {
        HeadlessUi h;
        c.script(h.backend);
        EXPECT_EQ(askYesNo(h.ui, "?", false), c.answer) << c.name;
        // Shift+F6 arrives in two parts; nothing of it may stay behind for the next reader.
        EXPECT_EQ(h.backend.pendingEvents(), 0) << c.name;
    }
}

TEST(AskYesNo, OtherKeysAndClicksBesideTheButtonsChangeNothing) {
    for (bool finalAnswer : {true, false}) {
        HeadlessUi h;
        HeadlessBackend& b = h.backend;
        b.type("\x1b\r xq");
        b.extendedKey(SCAN_F1);  // 0 and 3Bh: neither is an answer
        // The other mouse buttons do not count, even right on [ Ja ] and [ Nein ].
        b.rightClick(30, BUTTON_ROW);
        b.middleClick(42, BUTTON_ROW);
        // The cells next to the buttons, 28 and 35 around [ Ja ], 40 and 49 around [ Nein ], then
        // the rows above and below.
        b.leftClick(28, BUTTON_ROW);
        b.leftClick(35, BUTTON_ROW);
        b.leftClick(40, BUTTON_ROW);
        b.leftClick(49, BUTTON_ROW);
        b.leftClick(30, BUTTON_ROW - 1);
        b.leftClick(42, BUTTON_ROW + 1);
        b.idle(60000);  // no time-out either
        // -1 would remain if the look never took place; 1 means that the window is still open
        // after all the input above.
        int depthWhileWaiting = -1;
        b.inspect([&] { depthWhileWaiting = windowDepth(h.ui); });
        b.type(finalAnswer ? "y" : "n");
        EXPECT_EQ(askYesNo(h.ui, "?", false), finalAnswer);
        EXPECT_EQ(depthWhileWaiting, 1);
    }
}

TEST(AskYesNo, AnswersByAClickOnAnyCellOfAButton) {
    for (int column = 29; column <= 48; ++column) {
        // The gap between the buttons is left out: a click there gives no answer, and the script
        // would run dry.
        if (column > 34 && column < 41) continue;
        HeadlessUi h;
        h.backend.leftClick(column, BUTTON_ROW);
        EXPECT_EQ(askYesNo(h.ui, "?", false), column <= 34) << column;
    }
}

TEST(AskYesNo, BeepsOnlyWhenAsked) {
    HeadlessUi quiet;
    quiet.backend.type("j");
    askYesNo(quiet.ui, "?", false);
    EXPECT_TRUE(quiet.backend.beeps().empty());

    HeadlessUi loud;
    loud.backend.type("j");
    askYesNo(loud.ui, "?", true);
    // Exactly one beep, with these two values.
    EXPECT_EQ(loud.backend.beeps(), (std::vector<RecordedBeep>{{1750, 100}}));
}

TEST(AskYesNo, WaitsForAnAnswerWithoutEnd) {
    HeadlessUi h;
    h.backend.idle(600000);
    // The script holds nothing but waiting time, so the exception at its end is the only way out
    // of the call.
    EXPECT_THROW(askYesNo(h.ui, "?", false), ScriptRunDry);
}

}  // namespace
}  // namespace rz
