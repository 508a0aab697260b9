/*
 * Computes and checks the rotating 16-bit sum over a frame's data bytes; a frame without data
 * passes the check and is given the sum 0.
 */
#include "acquisition/memory_frame.h"

#include "platform/little_endian.h"

namespace rz {

std::uint16_t bsdSum(const std::uint8_t* bytes, std::size_t count) {
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum = static_cast<std::uint16_t>((sum >> 1) | ((sum & 1u) << 15));
        // Wraps modulo 65536. The bytes 01 02 give 0x0001, rotated 0x8000, then 0x8002.
        sum = static_cast<std::uint16_t>(sum + bytes[i]);
    }
    return sum;
}

namespace {

std::uint16_t dataSum(const FrameBlock& block) {
    const std::size_t length = block[0];
    if (length <= FRAME_HEADER_SIZE) return 0;
    return bsdSum(block.data() + FRAME_HEADER_SIZE, length - FRAME_HEADER_SIZE);
}

}  // namespace

bool frameChecksumOk(const FrameBlock& block) {
    if (block[0] <= FRAME_HEADER_SIZE) return true;
    return readU16(block.data() + 2) == dataSum(block);
}

void setFrameChecksum(FrameBlock& block) {
    writeU16(block.data() + 2, dataSum(block));
}

}  // namespace rz
