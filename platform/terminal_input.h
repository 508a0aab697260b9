#pragma once
// How terminal input becomes PC input: curses key codes and typed characters become key words
// (scan code high byte, character low byte) with the shift flags they imply, and curses mouse
// reports become the buttons held. Pure functions; the terminal backend feeds them.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace rz {

struct PcKey {
    uint16_t word = 0;       // scan code << 8 | character
    uint8_t shiftFlags = 0;  // SHIFT_* bits the key implies (0 when it tells nothing)

    bool operator==(const PcKey&) const = default;
};

/// A key that the terminal description defines under an extended name (such as "kLFT5", Ctrl+Left)
/// and the PC key it stands for. Curses gives such keys codes only at run time.
struct NamedTerminalKey {
    const char* name;
    PcKey key;
};

/// The extended key names the backend looks up in the terminal description.
std::span<const NamedTerminalKey> namedTerminalKeys();

/// A run-time curses code of a named key.
struct ResolvedKey {
    int code;
    PcKey key;
};

/// An input sequence that some terminals (tmux, rxvt, xterm in normal cursor mode) send for a key
/// although their description names another one; the backend teaches curses the unclaimed ones.
struct ExtraKeySequence {
    const char* sequence;
    int code;  // curses key code
};
std::span<const ExtraKeySequence> extraKeySequences();

/// The PC key for a curses key code (KEY_UP, KEY_F(13) ...); named keys are looked up in
/// `resolved`. Nothing for codes that have no PC key.
std::optional<PcKey> keyForCode(int code, std::span<const ResolvedKey> resolved);

/// The PC key for a typed character (control characters included): ASCII carries the scan code
/// of its US-layout key, other characters go through code page 437 with scan code 0. Nothing
/// for characters without a CP437 glyph.
std::optional<PcKey> keyForCharacter(char32_t character);

/// What a curses mouse report means for the DOS mouse driver: the button states to report at
/// the pointer, in order (bit 0 left, bit 1 right, bit 2 middle, as the driver counts them; the
/// last state is the one held afterwards), and the shift flags of its modifier keys.
/// Curses folds a press and a release that arrive together into one click report, and may drop
/// a release that arrives together with a motion report; both still reach the driver as a
/// release followed by a press, so that no press is lost.
struct MouseButtonsUpdate {
    std::vector<uint16_t> states;
    uint8_t shiftFlags = 0;

    bool operator==(const MouseButtonsUpdate&) const = default;
};
MouseButtonsUpdate applyMouseReport(uint16_t buttonsDown, uint32_t reportMask);

}  // namespace rz
