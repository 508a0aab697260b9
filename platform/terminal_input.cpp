/*
 * Translates curses key codes, typed characters and mouse reports into the key words, shift flags
 * and button states of a PC. Key codes go through keyForCode, which tries the fixed table, then
 * the function key groups, then the codes resolved at run time. Characters go through
 * keyForCharacter, which uses a scan code table built at compile time and falls back to code page
 * 437. Mouse reports go through applyMouseReport, where the caller passes in the buttons held so
 * far and keeps the last state returned for the next report.
 */
#include "platform/terminal_input.h"

#include <array>
#include <string_view>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/terminal_curses.h"

namespace rz {
namespace {

// applyMouseReport takes the curses mask as uint32_t; a wider mask type would lose its upper bits
// there.
static_assert(sizeof(mmask_t) <= sizeof(uint32_t));

// Keys of the separate cursor block carry the character E0h, as the PC keyboard delivers them.
constexpr uint16_t cursorBlock(uint8_t scan) {
    // Up, scan code 48h, becomes 48E0h.
    return static_cast<uint16_t>(scan << 8 | 0xE0);
}
// Character 00h marks a key without a character: F11, scan code 85h, becomes 8500h.
constexpr uint16_t extended(uint8_t scan) {
    return static_cast<uint16_t>(scan << 8);
}

constexpr PcKey plain(uint16_t word) {
    return {word, 0};
}
constexpr PcKey shifted(uint16_t word) {
    return {word, SHIFT_LEFT};
}
constexpr PcKey withCtrl(uint16_t word) {
    return {word, SHIFT_CTRL};
}

struct CodedKey {
    int code;
    PcKey key;
};

// Shifted cursor keys carry the same word as the plain ones and differ only in the flags, so a
// reader of the word alone cannot tell them apart. KEY_SR and KEY_SF serve as Shift+Up and
// Shift+Down. F11 and F12 get the same words here as functionKey would give them.
const std::array<CodedKey, 30> CURSES_KEYS = {{
    {KEY_UP, plain(cursorBlock(0x48))},
    {KEY_DOWN, plain(cursorBlock(0x50))},
    {KEY_LEFT, plain(cursorBlock(0x4B))},
    {KEY_RIGHT, plain(cursorBlock(0x4D))},
    {KEY_HOME, plain(cursorBlock(0x47))},
    {KEY_END, plain(cursorBlock(0x4F))},
    {KEY_PPAGE, plain(cursorBlock(0x49))},
    {KEY_NPAGE, plain(cursorBlock(0x51))},
    {KEY_IC, plain(cursorBlock(0x52))},
    {KEY_DC, plain(cursorBlock(0x53))},
    {KEY_SR, shifted(cursorBlock(0x48))},
    {KEY_SF, shifted(cursorBlock(0x50))},
    {KEY_SLEFT, shifted(cursorBlock(0x4B))},
    {KEY_SRIGHT, shifted(cursorBlock(0x4D))},
    {KEY_SHOME, shifted(cursorBlock(0x47))},
    {KEY_SEND, shifted(cursorBlock(0x4F))},
    {KEY_SPREVIOUS, shifted(cursorBlock(0x49))},
    {KEY_SNEXT, shifted(cursorBlock(0x51))},
    {KEY_SIC, shifted(cursorBlock(0x52))},
    {KEY_SDC, shifted(cursorBlock(0x53))},
    // The numeric keypad in application mode.
    {KEY_A1, plain(extended(0x47))},
    {KEY_A3, plain(extended(0x49))},
    {KEY_B2, plain(extended(0x4C))},
    {KEY_C1, plain(extended(0x4F))},
    {KEY_C3, plain(extended(0x51))},
    {KEY_ENTER, plain(0x1C0D)},
    {KEY_BACKSPACE, plain(0x0E08)},
    {KEY_BTAB, shifted(extended(0x0F))},
    {KEY_F(11), plain(extended(0x85))},
    {KEY_F(12), plain(extended(0x86))},
}};

// Unlike with Shift, Ctrl changes the scan code itself: Left is 4BE0h, Ctrl+Left 73E0h.
const std::array<NamedTerminalKey, 11> NAMED_KEYS = {{
    {"kLFT5", withCtrl(cursorBlock(0x73))},
    {"kRIT5", withCtrl(cursorBlock(0x74))},
    {"kUP5", withCtrl(cursorBlock(0x8D))},
    {"kDN5", withCtrl(cursorBlock(0x91))},
    {"kHOM5", withCtrl(cursorBlock(0x77))},
    {"kEND5", withCtrl(cursorBlock(0x75))},
    {"kPRV5", withCtrl(cursorBlock(0x84))},
    {"kNXT5", withCtrl(cursorBlock(0x76))},
    {"kIC5", withCtrl(cursorBlock(0x92))},
    // The line editor reads Ctrl+Del as the extended code 06h.
    {"kDC5", withCtrl(extended(0x06))},
    {"kDC6", withCtrl(extended(0x06))},
}};

// The entries lead to curses codes, not PC keys, so each of these sequences still passes through
// keyForCode: "\033[1~" gives KEY_HOME and that gives 47E0h.
const std::array<ExtraKeySequence, 8> EXTRA_SEQUENCES = {{
    {"\033[1~", KEY_HOME},
    {"\033[4~", KEY_END},
    {"\033[7~", KEY_HOME},
    {"\033[8~", KEY_END},
    {"\033[H", KEY_HOME},
    {"\033[F", KEY_END},
    {"\033OH", KEY_HOME},
    {"\033OF", KEY_END},
}};

// Function keys as terminal descriptions number them: 1..12 plain, 13..24 with Shift,
// 25..36 with Ctrl, 49..60 with Alt. F1..F10 of each group have consecutive PC scan codes.
std::optional<PcKey> functionKey(int n) {
    // F11 and F12 need a scan code of their own because they do not follow on from F10: plain F10
    // is 44h, F11 is 85h.
    struct Group {
        int first;
        uint8_t scanF1;
        uint8_t scanF11;
        uint8_t flags;
    };
    constexpr Group groups[] = {{1, 0x3B, 0x85, 0},
                                {13, 0x54, 0x87, SHIFT_LEFT},
                                {25, 0x5E, 0x89, SHIFT_CTRL},
                                {49, 0x68, 0x8B, SHIFT_ALT}};
    for (const Group& g : groups) {
        const int k = n - g.first;  // 0 = F1
        // Each group spans twelve numbers. 37..48 belong to none and end in nullopt.
        if (k < 0 || k > 11) continue;
        // n = 14 falls in the group from 13 with k = 1, so 54h + 1 = 55h, Shift+F2. n = 36 has k =
        // 11 in the group from 25, so 89h + 1 = 8Ah, Ctrl+F12.
        const int scan = k < 10 ? g.scanF1 + k : g.scanF11 + (k - 10);
        return PcKey{extended(static_cast<uint8_t>(scan)), g.flags};
    }
    return std::nullopt;
}

// Scan codes of the US-layout keys for the printable ASCII characters 20h..7Eh.
constexpr std::array<uint8_t, 95> buildAsciiScanCodes() {
    std::array<uint8_t, 95> scan{};
    struct Key {
        uint8_t scan;
        char normal;
        char withShift;
    };
    constexpr Key keys[] = {
        {0x02, '1', '!'}, {0x03, '2', '@'},  {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
        {0x07, '6', '^'}, {0x08, '7', '&'},  {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
        {0x0C, '-', '_'}, {0x0D, '=', '+'},  {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'},
        {0x13, 'r', 'R'}, {0x14, 't', 'T'},  {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
        {0x18, 'o', 'O'}, {0x19, 'p', 'P'},  {0x1A, '[', '{'}, {0x1B, ']', '}'}, {0x1E, 'a', 'A'},
        {0x1F, 's', 'S'}, {0x20, 'd', 'D'},  {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
        {0x24, 'j', 'J'}, {0x25, 'k', 'K'},  {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'},
        {0x29, '`', '~'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
        {0x2F, 'v', 'V'}, {0x30, 'b', 'B'},  {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
        {0x34, '.', '>'}, {0x35, '/', '?'},  {0x39, ' ', ' '},
    };
    // Both characters of a key get its scan code, so 'a' and 'A' both have 1Eh. The 48 keys fill
    // all 95 entries; the blank writes its entry twice.
    for (const Key& k : keys) {
        scan[k.normal - 0x20] = k.scan;
        scan[k.withShift - 0x20] = k.scan;
    }
    return scan;
}

// Evaluated by the compiler, so a character outside 20h..7Eh in the key list would fail to build
// instead of writing past the array.
constexpr std::array<uint8_t, 95> ASCII_SCAN = buildAsciiScanCodes();

constexpr uint16_t word(uint8_t scan, uint8_t character) {
    return static_cast<uint16_t>(scan << 8 | character);
}

}  // namespace

// The span refers to a constant array that lives as long as the program, so callers may keep it.
std::span<const NamedTerminalKey> namedTerminalKeys() {
    return NAMED_KEYS;
}

std::span<const ExtraKeySequence> extraKeySequences() {
    return EXTRA_SEQUENCES;
}

std::optional<PcKey> keyForCode(int code, std::span<const ResolvedKey> resolved) {
    for (const CodedKey& k : CURSES_KEYS) {
        if (k.code == code) return k.key;
    }
    // Numbers functionKey does not know, such as 37..48, fall through to the resolved keys instead
    // of ending the search.
    if (code > KEY_F(0) && code <= KEY_F(63)) {
        if (auto key = functionKey(code - KEY_F(0))) return key;
    }
    for (const ResolvedKey& k : resolved) {
        if (k.code == code) return k.key;
    }
    return std::nullopt;
}

std::optional<PcKey> keyForCharacter(char32_t c) {
    // These control characters must be caught before the letter rule below: 08h, 09h, 0Ah and 0Dh
    // would otherwise come out as Ctrl+H, I, J and M, and 1Bh..1Fh lie beyond Ctrl+Z and would
    // index past 'z'.
    switch (c) {
        case 0x00:
            return withCtrl(extended(0x03));  // Ctrl+@ (Ctrl+2 on the PC)
        case 0x08:
        case 0x7F:
            return plain(word(0x0E, 0x08));  // Backspace, whichever byte it sends
        case 0x09:
            return plain(word(0x0F, 0x09));
        case 0x0A:
            return withCtrl(word(0x1C, 0x0A));  // Ctrl+Enter
        case 0x0D:
            return plain(word(0x1C, 0x0D));
        case 0x1B:
            return plain(word(0x01, 0x1B));
        case 0x1C:
            return withCtrl(word(0x2B, 0x1C));
        case 0x1D:
            return withCtrl(word(0x1B, 0x1D));
        case 0x1E:
            return withCtrl(word(0x07, 0x1E));
        case 0x1F:
            return withCtrl(word(0x0C, 0x1F));
        default:
            break;
    }
    if (c < 0x20) {  // Ctrl+A .. Ctrl+Z: the scan code of the letter
        // Ctrl+C is c = 3: the index is that of 'a' plus 2, which is 'c' with scan code 2Eh, so
        // the word is 2E03h.
        return withCtrl(word(ASCII_SCAN['a' - 0x20 + (c - 1)], static_cast<uint8_t>(c)));
    }
    // 'A' becomes 1E41h without a Shift flag; the character itself already tells the case. 7Fh was
    // handled above, so only characters from 80h on go further.
    if (c < 0x7F) return plain(word(ASCII_SCAN[c - 0x20], static_cast<uint8_t>(c)));
    uint8_t code = 0;
    if (!unicodeToCp437(c, code)) return std::nullopt;
    // The keyboard reading takes the character E0h for the marker of an extended key, so the
    // glyph at E0h (alpha) cannot be typed; without this it would arrive as a phantom key.
    if (code == 0xE0) return std::nullopt;
    // "ö" is 94h in code page 437 and becomes 0094h.
    return plain(word(0, code));
}

// Builds the states in a fixed order: release of a stale button, press of a click, state held
// afterwards. With nothing held, a left click gives {1, 0}; with left held, a new left press gives
// {0, 1}. The result has at least one state, and a report of motion alone repeats buttonsDown.
MouseButtonsUpdate applyMouseReport(uint16_t buttonsDown, uint32_t reportMask) {
    // Curses numbers the buttons 1 left, 2 middle, 3 right; the DOS driver has bit 1 right,
    // bit 2 middle.
    struct Button {
        mmask_t pressed, released, clicked;
        uint16_t bit;
    };
    // Double and triple clicks give the same states as a single click.
    constexpr mmask_t CLICKS1 = BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED;
    constexpr mmask_t CLICKS2 = BUTTON2_CLICKED | BUTTON2_DOUBLE_CLICKED | BUTTON2_TRIPLE_CLICKED;
    constexpr mmask_t CLICKS3 = BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED | BUTTON3_TRIPLE_CLICKED;
    constexpr Button buttons[] = {{BUTTON1_PRESSED, BUTTON1_RELEASED, CLICKS1, 0x01},
                                  {BUTTON3_PRESSED, BUTTON3_RELEASED, CLICKS3, 0x02},
                                  {BUTTON2_PRESSED, BUTTON2_RELEASED, CLICKS2, 0x04}};
    uint16_t pressed = 0, released = 0, clicked = 0;
    for (const Button& b : buttons) {
        if (reportMask & b.pressed) pressed |= b.bit;
        if (reportMask & b.released) released |= b.bit;
        if (reportMask & b.clicked) clicked |= b.bit;
    }
    MouseButtonsUpdate update;
    uint16_t held = buttonsDown;
    // A press of a button still held means that its release was lost: release it first.
    if (const uint16_t stale = held & (pressed | clicked)) {
        // Only the stale buttons are let go; others stay held through the extra state.
        held = static_cast<uint16_t>(held & ~stale);
        update.states.push_back(held);
    }
    // Keeps the other buttons down during the click: with right held (2), a left click gives 3 and
    // then 2.
    if (clicked != 0) update.states.push_back(held | clicked);
    // Releases are applied last, so a button both pressed and released in one report ends up
    // released.
    held = static_cast<uint16_t>((held | pressed) & ~released);
    update.states.push_back(held);
    if (reportMask & BUTTON_SHIFT) update.shiftFlags |= SHIFT_LEFT;
    if (reportMask & BUTTON_CTRL) update.shiftFlags |= SHIFT_CTRL;
    if (reportMask & BUTTON_ALT) update.shiftFlags |= SHIFT_ALT;
    return update;
}

}  // namespace rz
