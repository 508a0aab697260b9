#pragma once
// Fields of the DOS-era file and wire formats: unsigned integers of 2, 3 or 4 bytes, lowest
// byte first.

#include <cstdint>

namespace rz {

inline std::uint16_t readU16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

inline std::uint32_t readU24(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16);
}

inline std::uint32_t readU32(const std::uint8_t* at) {
    return readU24(at) | (static_cast<std::uint32_t>(at[3]) << 24);
}

inline void writeU16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

/// The low 24 bits of value.
inline void writeU24(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    at[2] = static_cast<std::uint8_t>((value >> 16) & 0xFF);
}

inline void writeU32(std::uint8_t* at, std::uint32_t value) {
    writeU24(at, value);
    at[3] = static_cast<std::uint8_t>(value >> 24);
}

}  // namespace rz
