/*
 * Checks how a menu is painted into an open window, which key a mouse cell stands for and how the
 * wait for a choice ends. One menu with a normal, an unavailable, a setting, a centred and an
 * Enter row serves the tests, and the fixture opens the window first because the rows are placed
 * relative to it. Drawing counts from 1 while clicks count from 0, so menu line n lies at mouse
 * row n + 4.
 */
#include "ui/menu_rows.h"

#include <gtest/gtest.h>

#include "tests/support/headless_ui.h"
#include "ui/key_codes.h"
#include "ui/message_window.h"
#include "ui/screen.h"

namespace rz {
namespace {

constexpr uint8_t TEXT = 0x70, GREY = 0x72, ACTIVE = 0x74;

// A window whose text area is columns 11..40, rows 6..12; its line 1 is screen row 5 counted
// from 0, as the mouse counts.
struct MenuRowsTest : ::testing::Test {
    HeadlessUi h;
    Menu menu{12,
              30,
              0,
              2,
              4,
              false,
              {
                  menuItem(2, 'A', "  [A] - Eins"),
                  menuItem(3, 'B', "  [B] - Zwei", false),
                  menuSetting(4, 'C', "  [C] - Drei ", "EIN", true),
                  menuCentred(5, "Mitte"),
                  menuItem(7, KEY_ENTER,
                           "  Zur\x81"
                           "ck"),
              }};

    MenuRowsTest() {
        openWindow(
            h.ui,
            {.foreground = 0, .background = 7, .left = 11, .top = 6, .right = 40, .bottom = 12},
            FRAME_PLAIN, "T");
    }
};

TEST_F(MenuRowsTest, DrawsEachRowOnItsLineWithItsColours) {
    drawMenu(h.ui, menu);
    std::string shown;
    for (int row = 7; row <= 12; ++row) {
        std::string text = screenRow(h.ui, row, 11, 30);
        shown += text.erase(text.find_last_not_of(' ') + 1) + "\n";
    }
    EXPECT_EQ(shown,
              "  [A] - Eins\n"
              "  [B] - Zwei\n"
              "  [C] - Drei EIN\n"
              "            Mitte\n"
              "\n"
              "  Zurück\n");
    EXPECT_EQ(attributeAt(h.ui, 13, 7), TEXT);
    EXPECT_EQ(attributeAt(h.ui, 13, 8), GREY);
    EXPECT_EQ(attributeAt(h.ui, 20, 8), GREY);  // the whole label
    EXPECT_EQ(attributeAt(h.ui, 20, 9), TEXT);
    // The label's 13 characters fill columns 11..23, which puts the value at 24.
    EXPECT_EQ(attributeAt(h.ui, 24, 9), ACTIVE);  // the value
    EXPECT_EQ(h.ui.screen.attribute, TEXT);

    // Now just "[B]" in columns 13..15 turns grey; the blanks beside it at 12 and 16 keep the text
    // colour.
    menu.greyKeyMarkOnly = true;
    drawMenu(h.ui, menu);
    EXPECT_EQ(attributeAt(h.ui, 12, 8), TEXT);
    EXPECT_EQ(attributeAt(h.ui, 13, 8), GREY);
    EXPECT_EQ(attributeAt(h.ui, 15, 8), GREY);
    EXPECT_EQ(attributeAt(h.ui, 16, 8), TEXT);
}

TEST_F(MenuRowsTest, ALeftClickMeansTheKeyOfTheRowDrawnThere) {
    const struct {
        int column, row;
        std::uint8_t key;
    } cases[] = {
        {12, 6, 'A'},        {30, 6, 'A'}, {11, 6, 0},  {31, 6, 0},  // the click columns
        {20, 7, 'B'},                                                // unavailable rows answer
        {20, 8, 'C'},        {20, 9, 0},   {20, 10, 0},  // a row without key, a line without row
        {20, 11, KEY_ENTER}, {20, 5, 0},   {20, 12, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clickedMenuKey(h.ui, menu, c.column, c.row), c.key) << c.column << "," << c.row;
}

TEST_F(MenuRowsTest, WaitsForAKeyOrAClickOnARow) {
    h.backend.leftClick(20, 10);  // nothing there
    h.backend.leftClick(20, 7);
    EXPECT_TRUE(waitForMenuChoice(h.ui, menu, KEY_ESC).is('B'));
    // A right click ends the wait with KEY_ESC although (0, 0) lies outside the rows.
    h.backend.rightClick(0, 0);
    EXPECT_TRUE(waitForMenuChoice(h.ui, menu, KEY_ESC).is(static_cast<char>(KEY_ESC)));
    h.backend.type("c");
    EXPECT_TRUE(waitForMenuChoice(h.ui, menu, KEY_ESC).is('C'));
}

}  // namespace
}  // namespace rz
