#pragma once
// Characters and scan codes of the PC keyboard as readKey delivers them: an ordinary key is its
// character, an extended key is 0 followed by one of the scan codes below.

#include <cstdint>

namespace rz {

constexpr uint8_t KEY_BACKSPACE = 8;
constexpr uint8_t KEY_TAB = 9;
constexpr uint8_t KEY_ENTER = 13;
constexpr uint8_t KEY_ESC = 27;

constexpr uint8_t SCAN_F1 = 0x3B;
constexpr uint8_t SCAN_F2 = 0x3C;
constexpr uint8_t SCAN_F3 = 0x3D;
constexpr uint8_t SCAN_F4 = 0x3E;
constexpr uint8_t SCAN_F5 = 0x3F;
constexpr uint8_t SCAN_F6 = 0x40;
constexpr uint8_t SCAN_F7 = 0x41;
constexpr uint8_t SCAN_F8 = 0x42;
constexpr uint8_t SCAN_F9 = 0x43;
constexpr uint8_t SCAN_F10 = 0x44;
constexpr uint8_t SCAN_HOME = 0x47;
constexpr uint8_t SCAN_UP = 0x48;
constexpr uint8_t SCAN_PGUP = 0x49;
constexpr uint8_t SCAN_LEFT = 0x4B;
constexpr uint8_t SCAN_RIGHT = 0x4D;
constexpr uint8_t SCAN_END = 0x4F;
constexpr uint8_t SCAN_DOWN = 0x50;
constexpr uint8_t SCAN_PGDN = 0x51;
constexpr uint8_t SCAN_INS = 0x52;
constexpr uint8_t SCAN_DEL = 0x53;
constexpr uint8_t SCAN_SHIFT_F1 = 0x54;  // Shift+F2..F10 follow: 55h..5Dh
constexpr uint8_t SCAN_SHIFT_F6 = 0x59;
constexpr uint8_t SCAN_CTRL_LEFT = 0x73;
constexpr uint8_t SCAN_CTRL_RIGHT = 0x74;
constexpr uint8_t SCAN_CTRL_DEL = 0x06;  // as the line editor expects Ctrl+Del

}  // namespace rz
