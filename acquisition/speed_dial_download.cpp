/*
 * Packs the directory's speed-dial numbers into frames and sends them in order over an open link,
 * each waiting for its acknowledge. The link status ties the blocks together: once it is no longer
 * LINK_OK, the remaining blocks are still built but not sent.
 */
#include "acquisition/speed_dial_download.h"

#include <algorithm>
#include <span>

#include "base/text_format.h"
#include "platform/cp437.h"

namespace rz {

namespace {

constexpr int FIRST_SLOT = 5;

/// One block: sent, and sent once more without an acknowledge.
void downloadBlock(MemoryLink& link, const FrameBlock& frame, int lastEntry) {
    link.port.clearReceiveBuffer();
    if (link.linkStatus != LINK_OK) return;
    link.display.showStep(cp437("Kurzwahl download: ") + intText(lastEntry, 4));
    const std::span<const std::uint8_t> bytes(frame.data(), DOWNLOAD_FRAME_LENGTH);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        link.port.send(bytes);
        // A send error ends the block at once; only a missing acknowledge leads to the second
        // attempt.
        if (link.port.errorFlag()) {
            failLink(link, LINK_SEND_FAILED);
            return;
        }
        if (awaitReply(link, REPLY_ACKNOWLEDGE)) return;
    }
    failLink(link, LINK_CHECKSUM_FAILED);
}

}  // namespace

FrameBlock downloadFrame(const SpeedDialDirectory& directory, int first) {
    FrameBlock frame{};
    frame[0] = DOWNLOAD_FRAME_LENGTH;
    frame[1] = DOWNLOAD_COMMAND;
    // The first entry travels zero-based: 1 becomes 0 and 193 becomes 192, which fits the byte.
    frame[4] = static_cast<std::uint8_t>(first - 1);
    for (int slot = 0; slot < DOWNLOAD_BLOCK_ENTRIES; ++slot) {
        const int i = first + slot;
        if (i >= static_cast<int>(directory.entries.size())) break;
        const std::string& number = directory.entries[i].number;
        const size_t length = std::min<size_t>(number.size(), DOWNLOAD_SLOT_SIZE);
        // Slot 7 starts at 5 + 25 * 7 = 180 and ends at 204, the frame's last byte.
        std::copy_n(number.begin(), length, frame.begin() + FIRST_SLOT + DOWNLOAD_SLOT_SIZE * slot);
    }
    setFrameChecksum(frame);
    return frame;
}

void transferSpeedDial(MemoryLink& link) {
    for (int block = 0; block < DOWNLOAD_BLOCKS; ++block) {
        // Block 0 covers entries 1..8, block 24 entries 193..200.
        const int first = block * DOWNLOAD_BLOCK_ENTRIES + 1;
        downloadBlock(link, downloadFrame(link.directory, first),
                      first + DOWNLOAD_BLOCK_ENTRIES - 1);
    }
}

}  // namespace rz
