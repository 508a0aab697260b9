/*
 * Checks the translation of terminal input into what a PC keyboard and mouse deliver. A key
 * arrives either as a curses code or as a typed character, and both ways end in a key word, with
 * the scan code in the high byte and the character in the low one, plus shift flags. Codes that
 * curses hands out only at run time are looked up in a list passed by the caller. Mouse reports
 * are applied to the buttons held before and give the states that follow. Input without a PC
 * counterpart yields an empty result.
 */
#include "platform/terminal_input.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "platform/terminal_curses.h"

namespace rz {
namespace {

// Searches the table by name. An unknown name is recorded as a failure and gives an empty key, so
// the calling test goes on; a fatal assertion cannot be used in a function that returns a value.
PcKey namedKey(std::string_view name) {
    for (const NamedTerminalKey& k : namedTerminalKeys()) {
        if (name == k.name) return k.key;
    }
    ADD_FAILURE() << "no named key " << name;
    return {};
}

TEST(TerminalInput, CursesKeysBecomePcKeyWords) {
    struct Case {
        int code;
        uint16_t word;
        uint8_t flags;
    };
    // The cursor block has E0h in the low byte, function keys have 00h. Curses numbers shifted
    // function keys onward in twelves: 13 to 24 are Shift, 25 starts Ctrl and 49 starts Alt.
    // KEY_F(18) is thus Shift+F6, 54h + 5 = 59h.
    const Case cases[] = {
        {KEY_UP, 0x48E0, 0},
        {KEY_DOWN, 0x50E0, 0},
        {KEY_LEFT, 0x4BE0, 0},
        {KEY_RIGHT, 0x4DE0, 0},
        {KEY_HOME, 0x47E0, 0},
        {KEY_END, 0x4FE0, 0},
        {KEY_PPAGE, 0x49E0, 0},
        {KEY_NPAGE, 0x51E0, 0},
        {KEY_IC, 0x52E0, 0},
        {KEY_DC, 0x53E0, 0},
        {KEY_SIC, 0x52E0, SHIFT_LEFT},
        {KEY_SLEFT, 0x4BE0, SHIFT_LEFT},
        {KEY_F(1), 0x3B00, 0},
        {KEY_F(10), 0x4400, 0},
        {KEY_F(11), 0x8500, 0},
        {KEY_F(12), 0x8600, 0},
        {KEY_F(13), 0x5400, SHIFT_LEFT},
        {KEY_F(18), 0x5900, SHIFT_LEFT},
        {KEY_F(22), 0x5D00, SHIFT_LEFT},
        {KEY_F(24), 0x8800, SHIFT_LEFT},
        {KEY_F(25), 0x5E00, SHIFT_CTRL},
        {KEY_F(49), 0x6800, SHIFT_ALT},
        {KEY_ENTER, 0x1C0D, 0},
        {KEY_BACKSPACE, 0x0E08, 0},
        {KEY_BTAB, 0x0F00, SHIFT_LEFT},
    };
    for (const Case& c : cases) {
        const auto key = keyForCode(c.code, {});
        // Fatal on purpose: the next lines dereference the optional, which must not be empty.
        ASSERT_TRUE(key.has_value()) << c.code;
        EXPECT_EQ(key->word, c.word) << c.code;
        EXPECT_EQ(key->shiftFlags, c.flags) << c.code;
    }
}

TEST(TerminalInput, NamedKeysAreFoundByTheirRunTimeCode) {
    EXPECT_EQ(namedKey("kLFT5"), (PcKey{0x73E0, SHIFT_CTRL}));
    EXPECT_EQ(namedKey("kRIT5"), (PcKey{0x74E0, SHIFT_CTRL}));
    EXPECT_EQ(namedKey("kDC5"), (PcKey{0x0600, SHIFT_CTRL}));  // the line editor's 0, 06h

    const std::vector<ResolvedKey> resolved = {{600, namedKey("kLFT5")}, {601, namedKey("kDC5")}};
    EXPECT_EQ(keyForCode(600, resolved), namedKey("kLFT5"));
    EXPECT_EQ(keyForCode(601, resolved), namedKey("kDC5"));
    EXPECT_FALSE(keyForCode(602, resolved).has_value());
    EXPECT_FALSE(keyForCode(KEY_MOUSE, resolved).has_value());
    EXPECT_FALSE(keyForCode(KEY_F(40), resolved).has_value());  // Ctrl+Shift+F4: no PC key
}

TEST(TerminalInput, TypedCharactersBecomeKeyWords) {
    struct Case {
        char32_t character;
        uint16_t word;
        uint8_t flags;
    };
    // Shift is not reported for capitals or signs, since the character already shows it. Control
    // characters come back as Ctrl plus a letter, 03h as 2E03h, except those with a key of their
    // own, such as Enter, Tab and Escape. Umlauts and the like have scan code 0 and their code
    // page 437 byte, which also keeps the section sign, 15h, from looking like a Ctrl key.
    const Case cases[] = {
        {U'a', 0x1E61, 0},          {U'A', 0x1E41, 0},          {U'1', 0x0231, 0},
        {U' ', 0x3920, 0},          {U'?', 0x353F, 0},          {U'~', 0x297E, 0},
        {0x03, 0x2E03, SHIFT_CTRL}, {0x04, 0x2004, SHIFT_CTRL}, {0x16, 0x2F16, SHIFT_CTRL},
        {0x1A, 0x2C1A, SHIFT_CTRL}, {0x00, 0x0300, SHIFT_CTRL}, {0x0D, 0x1C0D, 0},
        {0x0A, 0x1C0A, SHIFT_CTRL}, {0x1B, 0x011B, 0},          {0x08, 0x0E08, 0},
        {0x7F, 0x0E08, 0},          {0x09, 0x0F09, 0},          {U'ä', 0x0084, 0},
        {U'ö', 0x0094, 0},          {U'ü', 0x0081, 0},          {U'Ä', 0x008E, 0},
        {U'Ö', 0x0099, 0},          {U'Ü', 0x009A, 0},          {U'ß', 0x00E1, 0},
        {U'µ', 0x00E6, 0},          {U'°', 0x00F8, 0},          {U'²', 0x00FD, 0},
        {U'§', 0x0015, 0},
    };
    for (const Case& c : cases) {
        const auto key = keyForCharacter(c.character);
        ASSERT_TRUE(key.has_value()) << static_cast<unsigned>(c.character);
        EXPECT_EQ(key->word, c.word) << static_cast<unsigned>(c.character);
        EXPECT_EQ(key->shiftFlags, c.flags) << static_cast<unsigned>(c.character);
    }
}

TEST(TerminalInput, EveryPrintableAsciiCharacterHasItsKey) {
    // Ends before 7Fh, which is taken as Backspace.
    for (char32_t c = 0x20; c < 0x7F; ++c) {
        const auto key = keyForCharacter(c);
        ASSERT_TRUE(key.has_value()) << static_cast<unsigned>(c);
        EXPECT_EQ(key->word & 0xFF, c);
        EXPECT_NE(key->word >> 8, 0) << static_cast<unsigned>(c);
    }
}

TEST(TerminalInput, TheEuroIsTypedAsItsByte) {
    // Code page 437 has no euro sign, so this byte is an exception to the usual conversion.
    const auto key = keyForCharacter(U'€');
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->word & 0xFF, 0xD5);
}

TEST(TerminalInput, CharactersOutsideCodePage437AreDropped) {
    EXPECT_FALSE(keyForCharacter(U'✓').has_value());
    // CP437 E0h would read as the marker of an extended key.
    EXPECT_FALSE(keyForCharacter(U'α').has_value());
}

TEST(TerminalInput, MouseReportsTrackTheHeldButtonsInDosOrder) {
    struct Case {
        uint16_t before;
        uint32_t mask;
        MouseButtonsUpdate after;
    };
    using States = std::vector<uint16_t>;
    // Bits of the held state are 1 left, 2 right, 4 middle, whereas curses counts the middle
    // button as 2 and the right one as 3. Each list holds the successive states one report stands
    // for: a right click with the middle button held goes from 4 to 6 and back to 4. A movement
    // still yields one entry, the unchanged state.
    const Case cases[] = {
        {0, BUTTON1_PRESSED, {States{0x01}, 0}},
        {0x01, BUTTON1_RELEASED, {States{0x00}, 0}},
        {0, BUTTON3_PRESSED, {States{0x02}, 0}},  // right
        {0, BUTTON2_PRESSED, {States{0x04}, 0}},  // middle
        {0x05, BUTTON2_RELEASED, {States{0x01}, 0}},
        {0x01, REPORT_MOUSE_POSITION, {States{0x01}, 0}},
        {0, BUTTON3_PRESSED | BUTTON_SHIFT, {States{0x02}, SHIFT_LEFT}},
        {0, BUTTON1_PRESSED | BUTTON_CTRL | BUTTON_ALT, {States{0x01}, SHIFT_CTRL | SHIFT_ALT}},
        {0x02, BUTTON4_PRESSED, {States{0x02}, 0}},  // the wheel is no DOS button
        // Press and release folded into one click report.
        {0, BUTTON1_CLICKED, {States{0x01, 0x00}, 0}},
        {0x04, BUTTON3_CLICKED, {States{0x06, 0x04}, 0}},
        // A press of a button still held: its release was lost, and the press must count.
        {0x02, BUTTON3_PRESSED, {States{0x00, 0x02}, 0}},
        {0x01, BUTTON1_CLICKED, {States{0x00, 0x01, 0x00}, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(applyMouseReport(c.before, c.mask), c.after) << std::hex << c.mask;
    }
}

}  // namespace
}  // namespace rz
