#pragma once
// The download of the speed-dial numbers (directory entries 1..200, without their names) into
// the PBX's speed-dial memory: 25 frames of 205 bytes, one per block of 8 entries.

#include <cstdint>

#include "acquisition/memory_frame.h"
#include "acquisition/memory_link.h"
#include "directory/speed_dial_directory.h"

namespace rz {

constexpr int DOWNLOAD_FRAME_LENGTH = 205;
constexpr std::uint8_t DOWNLOAD_COMMAND = 0x29;
constexpr int DOWNLOAD_BLOCK_ENTRIES = 8;
constexpr int DOWNLOAD_SLOT_SIZE = 25;
constexpr int DOWNLOAD_BLOCKS = PART_ONE_LAST / DOWNLOAD_BLOCK_ENTRIES;

/// The frame of the block whose first entry is first (1, 9, ..., 193), checksum included: the
/// numbers of the 8 entries in 25-byte slots, the rest of each slot zero.
FrameBlock downloadFrame(const SpeedDialDirectory& directory, int first);

/// The transfer inside the open link: each block sent and acknowledged, sent once more when
/// no acknowledge comes; a second miss is linkStatus 3. Called by runMemoryOperation.
void transferSpeedDial(MemoryLink& link);

}  // namespace rz
