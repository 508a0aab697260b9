#pragma once
// The frames exchanged with the memory extension on the PBX's configuration port. Byte 0 of a
// frame is its length L (counting itself), byte 1 the command or reply type, bytes 2..3 a
// 16-bit checksum (low byte first) and bytes 4..L-1 the data.

#include <array>
#include <cstddef>
#include <cstdint>

namespace rz {

/// A received frame as the serial port's readFrame stores it: element 0 is L, elements
/// 1..L-1 are the following bytes. 256 elements hold the longest frame.
using FrameBlock = std::array<std::uint8_t, 256>;

constexpr int FRAME_HEADER_SIZE = 4;  // length, type, checksum low, checksum high

// Reply types (byte 1).
constexpr std::uint8_t REPLY_ACKNOWLEDGE = 0x60;
constexpr std::uint8_t REPLY_CHARGE_DATA = 0x0D;
constexpr std::uint8_t REPLY_CALLER_DATA = 0x0E;

/// The BSD sum: for each byte, rotate the 16-bit sum right by one bit, then add the byte.
std::uint16_t bsdSum(const std::uint8_t* bytes, std::size_t count);

/// True when a frame of L <= 4 (no data) or when the checksum field equals the sum over
/// elements 4..L-1.
bool frameChecksumOk(const FrameBlock& block);

/// Stores the sum over elements 4..L-1 in elements 2 (low) and 3 (high).
void setFrameChecksum(FrameBlock& block);

}  // namespace rz
