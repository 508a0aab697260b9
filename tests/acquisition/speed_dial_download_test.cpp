/*
 * Drives the speed-dial download against a simulated peer and compares the frames sent, the
 * numbers the peer stored, the link status and the screen. The fixture fills the directory and
 * records the step text at each data block; a test then runs the operation and picks the data
 * blocks out of port.sent. Faults and hooks must be set before the run, because the whole exchange
 * happens inside one call.
 */
#include "acquisition/speed_dial_download.h"
#include "acquisition/speed_dial_download_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/acquisition/memory_fixture.h"

namespace rz {
namespace {

using Bytes = std::vector<std::uint8_t>;

class SpeedDialDownloadTest : public MemoryTest {
  protected:
    SpeedDialDownloadTest() {
        // Entries count from 1. The numbers differ, with 040001 for entry 1, so a number in the
        // wrong slot shows up. The explicit length 5 keeps the zero byte in the name.
        for (int i = 1; i <= SPEED_DIAL_ENTRIES; ++i)
            directory.entries[i] = {"0" + std::to_string(40000 + i), std::string("Name\0", 5)};
        // Entries 9 and 17 open the second and third block, so the empty and the 16-digit number
        // can be read from byte 5 of their frames.
        directory.entries[9].number.clear();
        directory.entries[17].number = "0123456789012345";  // 16 digits
        port.onSend = [this](std::span<const std::uint8_t> bytes) {
            if (bytes.size() == 205) progress.push_back(screenRow(h.ui, 10, 20, 60));
        };
    }

    /// The frame of block b (0..24) as the directory gives it, built here on its own.
    Bytes expectedFrame(int b) const {
        Bytes frame(205, 0);
        frame[0] = 0xCD;
        frame[1] = 0x29;
        // The frame carries the zero-based index of its first entry, 0 to 192, while the directory
        // counts from 1: block 2 has 16 here and starts with entry 17.
        frame[4] = static_cast<std::uint8_t>(8 * b);
        for (int slot = 0; slot < 8; ++slot) {
            const std::string& number = directory.entries[8 * b + slot + 1].number;
            // Eight slots of 25 bytes follow the 5 leading bytes (5 + 8 * 25 = 205); the zeros
            // already in the frame pad each number.
            std::copy(number.begin(), number.end(), frame.begin() + 5 + 25 * slot);
        }
        // The sum covers the start index and the slots, bytes 4 to 204, but not itself or the two
        // bytes before it. It is stored low byte first.
        const std::uint16_t sum = MemoryPeer::bsdSum(frame.data() + 4, 201);
        frame[2] = static_cast<std::uint8_t>(sum & 0xFF);
        frame[3] = static_cast<std::uint8_t>(sum >> 8);
        return frame;
    }

    // Keeps the order of sending and counts a repeated block again, which the tests with lost
    // acknowledges rely on.
    std::vector<Bytes> blocksSent() const {
        std::vector<Bytes> blocks;
        for (const Bytes& f : port.sent)
            if (f.size() > 1 && f[1] == 0x29) blocks.push_back(f);
        return blocks;
    }

    std::vector<std::string> progress;  // the step text on each block sent
};

TEST_F(SpeedDialDownloadTest, TwentyFiveFramesCarryTheNumbersOfPartOne) {
    setWindow(h.ui.screen, 20, 8, 60, 16);  // the text area of the download window
    runMemoryOperation(link, DOWNLOAD_SPEED_DIAL_OP);

    const std::vector<Bytes> blocks = blocksSent();
    ASSERT_EQ(blocks.size(), 25u);
    for (int b = 0; b < 25; ++b) EXPECT_EQ(blocks[b], expectedFrame(b)) << "block " << b;
    EXPECT_EQ(Bytes(blocks[1].begin() + 5, blocks[1].begin() + 30), Bytes(25, 0));  // entry 9
    EXPECT_EQ(Bytes(blocks[2].begin() + 5, blocks[2].begin() + 30),
              Bytes({'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '1', '2',
                     '3', '4', '5', 0,   0,   0,   0,   0,   0,   0,   0,   0}));
    EXPECT_EQ(port.commandTypes().front(), 0x00);
    EXPECT_EQ(port.commandTypes()[1], 0x61);
    EXPECT_EQ(port.commandTypes().back(), 0x63);
    EXPECT_EQ(link.linkStatus, LINK_OK);
    for (int i = 1; i <= 200; ++i) EXPECT_EQ(peer.speedDial[i - 1], directory.entries[i].number);
    ASSERT_EQ(progress.size(), 25u);
    // The step text names the last entry of the block being sent, 8 * (b + 1): 8, 16 and finally
    // 200.
    EXPECT_EQ(progress.front(), "         Kurzwahl download:    8         ");
    EXPECT_EQ(progress[1], "         Kurzwahl download:   16         ");
    EXPECT_EQ(progress.back(), "         Kurzwahl download:  200         ");
}

TEST_F(SpeedDialDownloadTest, ABlockWithoutAcknowledgeIsSentOnceMore) {
    peer.repliesBeforeFaults = 1 + 3;  // the open and three blocks
    peer.dropReplies = 1;
    runMemoryOperation(link, DOWNLOAD_SPEED_DIAL_OP);
    const std::vector<Bytes> blocks = blocksSent();
    ASSERT_EQ(blocks.size(), 26u);
    EXPECT_EQ(blocks[3], blocks[4]);
    EXPECT_EQ(link.linkStatus, LINK_OK);
    EXPECT_EQ(peer.speedDial[199], directory.entries[200].number);
}

TEST_F(SpeedDialDownloadTest, ASecondMissEndsWithMessage103AndKeepsTheBlocksBefore) {
    peer.repliesBeforeFaults = 1 + 3;
    peer.dropReplies = 2;
    expectMessage();
    runMemoryOperation(link, DOWNLOAD_SPEED_DIAL_OP);
    // Three acknowledged blocks plus two attempts at the fourth.
    EXPECT_EQ(blocksSent().size(), 5u);
    EXPECT_EQ(port.commandTypes().back(), 0x29);  // the remaining blocks and the close are skipped
    EXPECT_EQ(link.linkStatus, LINK_CHECKSUM_FAILED);
    EXPECT_EQ(shown[0], "[33] Wiederholter CRC-Fehler im Datenempfang");
    // The fourth block holds entries 25 to 32, so index 31 is its last number and index 32 belongs
    // to the block never sent.
    EXPECT_EQ(peer.speedDial[31], directory.entries[32].number);  // only its acknowledge was lost
    EXPECT_EQ(peer.speedDial[32], "");
}

TEST_F(SpeedDialDownloadTest, ABlockThatCannotBeSentEndsWithMessage101) {
    // This replaces the fixture's hook, so progress stays empty in this test.
    port.onSend = [this](std::span<const std::uint8_t> bytes) {
        if (bytes.size() == 205 && blocksSent().size() == 1) port.failSends = 1;
    };
    expectMessage();
    runMemoryOperation(link, DOWNLOAD_SPEED_DIAL_OP);
    EXPECT_EQ(blocksSent().size(), 1u);
    EXPECT_EQ(link.linkStatus, LINK_SEND_FAILED);
    EXPECT_EQ(shown[0], "[31] TK-Anlage ist nicht erreichbar");
}

TEST_F(SpeedDialDownloadTest, TheWindowAndThePrinterPortAfterwards) {
    std::string window;
    // Only the first data block is captured; later ones find window already filled.
    port.onSend = [&](std::span<const std::uint8_t> bytes) {
        if (bytes.size() == 205 && window.empty()) window = screenText(h.ui, 7, 17);
    };
    // A rate other than the 4800 used for the transfer makes the return to it visible in the port
    // events below.
    link.baudRate = 9600;
    const std::string before = screenText(h.ui);
    downloadSpeedDial(h.ui, link);
    EXPECT_EQ(window,
              "                 ╔═══════════╡ Kurzwahl Download ╞═══════════╗\n"
              "                 ║                                           ║\n"
              "                 ║                                           ║\n"
              "                 ║          Kurzwahl download:    8          ║\n"
              "                 ║                                           ║\n"
              "                 ║                                           ║\n"
              "                 ║                                           ║\n"
              "                 ║                                           ║\n"
              "                 ║                                           ║\n"
              "                 ║                                           ║\n"
              "                 ╚═══════════════════════════════════════════╝\n");
    EXPECT_EQ(screenText(h.ui), before);
    EXPECT_TRUE(connectedToPrinterPort);
    EXPECT_EQ(port.events,
              (std::vector<std::string>{"baud 4800", "rts on", "rts off", "baud 9600", "rts on"}));
}

}  // namespace
}  // namespace rz
