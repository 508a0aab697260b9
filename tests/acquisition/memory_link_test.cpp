/*
 * Runs the memory link against a simulated PBX, from the single frame up to whole operations. The
 * lower tests pin the checksum, the bytes of each command and the texts of some steps; the others
 * give the peer records or faults, call runMemoryOperation and then compare the frames sent, the
 * link status, the receive log and the intake state. The order of the frames matters most:
 * initialise, open, fetch or delete, confirm, close. After a failure the confirm must be missing,
 * because the PBX would otherwise count as read what never arrived.
 */
#include "acquisition/memory_link.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "acquisition/ui_waiter.h"
#include "acquisition/memory_frame.h"
#include "platform/cp437.h"
#include "tests/acquisition/memory_fixture.h"
#include "ui/ui_reporter.h"

namespace rz {
namespace {

using Bytes = std::vector<std::uint8_t>;

// ---- Checksum ----

FrameBlock frameWithData(const Bytes& data) {
    // The length byte counts the four header bytes too, so three data bytes give 7. The checksum
    // in bytes 2 and 3 stays zero for the caller to set. As the length is one byte, data may hold
    // at most 251 bytes.
    FrameBlock block{};
    block[0] = static_cast<std::uint8_t>(4 + data.size());
    block[1] = REPLY_CHARGE_DATA;
    std::copy(data.begin(), data.end(), block.begin() + 4);
    return block;
}

TEST(FrameChecksum, IsTheBsdSumOverTheDataBytes) {
    Bytes counting;
    for (int i = 0; i < 200; ++i) counting.push_back(static_cast<std::uint8_t>(i));
    // The sum is 16 bits wide, and it is rotated right by one bit before each byte is added. For
    // 0x01, 0x02 it is 1 after the first byte, 0x8000 after the rotation and 0x8002 at the end, so
    // the order of the bytes counts.
    struct Case {
        Bytes data;
        std::uint16_t sum;  // as the BSD sum program computes it over the same bytes
    } cases[] = {
        {{'a', 'b', 'c'}, 16556},
        {{0x01, 0x02}, 0x8002},
        {{0xFF, 0xFF, 0xFF}, 0x41BE},
        {counting, 1420},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bsdSum(c.data.data(), c.data.size()), c.sum);
        FrameBlock block = frameWithData(c.data);
        // The checksum bytes are still zero here, and none of the sums in the table is zero.
        EXPECT_FALSE(frameChecksumOk(block));
        setFrameChecksum(block);
        // The low byte goes first: 0x8002 is stored as 0x02, 0x80.
        EXPECT_EQ(block[2], c.sum & 0xFF);
        EXPECT_EQ(block[3], c.sum >> 8);
        EXPECT_TRUE(frameChecksumOk(block));
        block[4] ^= 1;
        EXPECT_FALSE(frameChecksumOk(block));
    }
}

// Lengths 0 and 1 are smaller than the header itself, so a data size computed as length minus four
// must not go below zero and run through the block. The wrong checksum and the byte behind the
// frame have to be ignored.
TEST(FrameChecksum, AFrameWithoutDataAlwaysPasses) {
    for (const std::uint8_t length : {0, 1, 4}) {
        FrameBlock block{};
        block[0] = length;
        block[2] = 0x12;
        block[3] = 0x34;
        block[4] = 0x99;  // behind the frame
        EXPECT_TRUE(frameChecksumOk(block)) << int(length);
    }
}

// ---- Command frames ----

TEST(CommandFrames, ByteForByte) {
    // Each frame is length, type, two checksum bytes expected as zero, then the data. The model
    // selects the letter of an open frame (0 to 3 give E, Q, B, A), and a record number goes out
    // low byte first, 0x1234 as 0x34, 0x12.
    struct Case {
        LinkStep step;
        std::uint16_t n;
        std::uint8_t model;
        Bytes frame;
    } cases[] = {
        {LinkStep::OPEN_B, 0, 0, {0x05, 0x62, 0, 0, 'E'}},
        {LinkStep::OPEN_N, 0, 1, {0x05, 0x6E, 0, 0, 'Q'}},
        {LinkStep::OPEN_A, 0, 2, {0x05, 0x61, 0, 0, 'B'}},
        {LinkStep::OPEN_A, 0, 3, {0x05, 0x61, 0, 0, 'A'}},
        {LinkStep::CLOSE_LINK, 0, 3, {0x05, 0x63, 0, 0, 0}},
        {LinkStep::FETCH_CHARGES, 0x1234, 0, {0x06, 0x0D, 0, 0, 0x34, 0x12}},
        {LinkStep::CONFIRM_CHARGES, 0, 0, {0x06, 0x1D, 0, 0, 0, 0}},
        {LinkStep::DELETE_CHARGES_1, 0, 0, {0x05, 0x2D, 0, 0, 0}},
        {LinkStep::DELETE_CHARGES_2, 0, 0, {0x05, 0x3D, 0, 0, 0}},
        {LinkStep::FETCH_CALLERS, 70, 0, {0x06, 0x0E, 0, 0, 70, 0}},
        {LinkStep::CONFIRM_CALLERS, 0, 0, {0x06, 0x1E, 0, 0, 0, 0}},
        {LinkStep::DELETE_CALLERS_1, 0, 0, {0x05, 0x2E, 0, 0, 0}},
        {LinkStep::DELETE_CALLERS_2, 0, 0, {0x05, 0x3E, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(commandFrame(c.step, c.n, c.model), c.frame) << static_cast<int>(c.step);
    // The initialisation has no header, just 255 zero bytes; it is the 0x00 at the start of the
    // command lists below.
    EXPECT_EQ(commandFrame(LinkStep::INIT_LINK, 0, 0), Bytes(255, 0));
}

TEST(CommandFrames, StepTexts) {
    // The number is right-aligned, so 8 and 70 end in the same column and the text does not jump
    // while the count grows.
    EXPECT_EQ(stepText(LinkStep::FETCH_CHARGES, 8), cp437("Hole Gebührendaten:    8"));
    EXPECT_EQ(stepText(LinkStep::FETCH_CALLERS, 70), cp437("Hole Anruferliste:   70"));
    EXPECT_EQ(stepText(LinkStep::CLOSE_LINK, 0), cp437("Kommunikation schließen..."));
    EXPECT_EQ(stepText(LinkStep::DELETE_CALLERS_2, 0), cp437("Anruferliste löschen (2)..."));
}

// ---- One step ----

TEST_F(MemoryTest, AStepShowsItsTextCentredOnTheThirdLine) {
    // The window is 37 columns wide (22 to 58) and begins on row 8, so its third line is row 10. A
    // text of 31 characters gets 3 columns on each side and starts in column 25. The old text must
    // be gone after the step.
    setWindow(h.ui.screen, 22, 8, 58, 18);
    writeText(h.ui.screen, "alt");
    // The peer keeps silent on this open, which makes the second step below fail.
    peer.unanswered = {0x62};
    runLinkStep(link, LinkStep::INIT_LINK);
    EXPECT_EQ(screenText(h.ui, 8, 12),
              "\n\n"
              "                        Schnittstelle initialisieren...\n"
              "\n"
              "                                Abbruch mit ESC\n");
    runLinkStep(link, LinkStep::OPEN_B);
    EXPECT_EQ(screenText(h.ui, 8, 12),
              "\n\n                            Kommunikation öffnen...\n\n\n");
    EXPECT_EQ(link.linkStatus, LINK_NO_REPLY);
    runLinkStep(link, LinkStep::OPEN_N);  // skipped after the failure
    EXPECT_EQ(port.commandTypes(), (std::vector<int>{0x00, 0x62}));
}

TEST_F(MemoryTest, AReplyOfAnotherTypeIsNotTheExpectedOne) {
    // A whole frame of another type, then two whose length byte leaves no room for a type. They
    // are refused without a read error, so the driver's error flag has to stay clear.
    for (const Bytes& reply : {Bytes{4, 0x60, 0, 0}, Bytes{1}, Bytes{0}}) {
        port.incoming.assign(reply.begin(), reply.end());
        EXPECT_FALSE(awaitReply(link, REPLY_CHARGE_DATA));
        EXPECT_FALSE(port.errorFlag());
    }
    port.incoming = {4, 0x0D, 0, 0};
    EXPECT_TRUE(awaitReply(link, REPLY_CHARGE_DATA));
}

// ---- Fetching the charge records ----

ChargeEntry generatedCharge(int j) {
    // Must match record j of the peer's generateCharges. For j = 9 that is an amount of 113, a
    // duration of 556 seconds or 0:09:16, subscriber 19 and 10 October, 9:09. The hour is j
    // itself, so j must stay below 24.
    ChargeEntry e;
    e.callType = CallType::Memory;
    e.amountHundredths = static_cast<std::uint32_t>(12 * j + 5);
    const int seconds = 61 * j + 7;
    e.durationHours = static_cast<std::uint8_t>(seconds / 3600);
    e.durationMinutes = static_cast<std::uint8_t>(seconds % 3600 / 60);
    e.durationSeconds = static_cast<std::uint8_t>(seconds % 60);
    e.subscriber = static_cast<std::uint8_t>(10 + j);
    e.month = static_cast<std::uint8_t>(1 + j % 12);
    e.day = static_cast<std::uint8_t>(1 + j);
    e.hour = static_cast<std::uint8_t>(j);
    e.minute = static_cast<std::uint8_t>(j);
    // A month after the reference month belongs to the year before: j = 2 is March 1997, j = 3 is
    // April 1996.
    e.year = e.month > 3 ? 96 : 97;  // March 1997 is the reference date
    e.number = "0891" + std::to_string(100000 + j);
    return e;
}

// A shorter list is the beginning of a longer one, which lets the fault tests compare what arrived
// before the failure.
std::vector<ChargeEntry> generatedCharges(int count) {
    std::vector<ChargeEntry> entries;
    for (int j = 0; j < count; ++j) entries.push_back(generatedCharge(j));
    return entries;
}

TEST_F(MemoryTest, TenStoredChargeRecordsReachTheChargeFileAsMemoryEntries) {
    peer.generateCharges(10);
    // Any value but zero, so that the zero expected below must come from the operation.
    intake.nextPollTime = 12345;

    runMemoryOperation(link, FETCH_CHARGES_OP);

    EXPECT_EQ(port.commandTypes(),
              (std::vector<int>{0x00, 0x62, 0x0D, 0x0D, 0x0D, 0x0D, 0x1D, 0x63}));
    // A reply brings up to four records, and the next request names the number received so far: 0,
    // 4, 8, 10. The request for 10 gets no record and so ends the fetch.
    EXPECT_EQ(fetchNumbers(0x0D), (std::vector<int>{0, 4, 8, 10}));
    EXPECT_EQ(port.events, (std::vector<std::string>{"baud 4800", "rts on"}));
    EXPECT_EQ(link.linkStatus, LINK_OK);
    EXPECT_TRUE(peer.chargesConfirmed);
    EXPECT_FALSE(peer.linkOpen);
    EXPECT_EQ(receiveLog(), generatedCharges(10));
    EXPECT_EQ(intake.nextPollTime, 0u);

    // The main loop's intake takes them into the current charge file.
    EntryStore store;
    store.chargeFileName = "DATEN.GEB";
    // These two hide the fixture's members of the same names but use the same screen.
    UiReporter reporter(h.ui);
    UiWaiter waiter(h.ui);
    ASSERT_EQ(importLogFile(reporter, waiter, intake, store, false, {}, RECEIVE_LOG_NAME),
              IntakeResult::Taken);
    std::vector<ChargeEntry> taken;
    ASSERT_EQ(readChargeFile("DATEN.GEB", taken), IO_OK);
    EXPECT_EQ(taken, generatedCharges(10));
    EXPECT_FALSE(folder.exists(RECEIVE_LOG_NAME));
}

TEST_F(MemoryTest, AnEmptyMemoryIsConfirmedAndClosedWithoutAReceiveLog) {
    runMemoryOperation(link, FETCH_CHARGES_OP);
    EXPECT_EQ(port.commandTypes(), (std::vector<int>{0x00, 0x62, 0x0D, 0x1D, 0x63}));
    EXPECT_FALSE(folder.exists(RECEIVE_LOG_NAME));
    EXPECT_EQ(intake.nextPollTime, 0u);  // untouched (the fixture's start value)
}

TEST_F(MemoryTest, AFetchReplyShorterThanItsHeaderEndsTheFetch) {
    // The peer stays silent, so the only reply to a fetch is the one the hook below puts into the
    // port.
    peer.unanswered = {0x0D};
    int fetches = 0;
    port.onSend = [&](std::span<const std::uint8_t> frame) {
        if (frame.size() != 6 || frame[1] != 0x0D) return;
        // Three bytes by its own count, one less than a header. It brings no record, so the number
        // to ask for would never advance.
        port.incoming = {3, 0x0D, 0};
        // Ends the test with a failed send if the fetch repeats without end.
        if (++fetches > 3) port.failSends = 1;  // the same request again and again
    };
    runMemoryOperation(link, FETCH_CHARGES_OP);
    EXPECT_EQ(port.commandTypes(), (std::vector<int>{0x00, 0x62, 0x0D, 0x1D, 0x63}));
    EXPECT_EQ(link.linkStatus, LINK_OK);
}

TEST_F(MemoryTest, AReplyWithAWrongChecksumIsFetchedOnceMoreWithTheSameNumber) {
    peer.generateCharges(10);
    peer.repliesBeforeFaults = 2;  // the open and the first data reply
    peer.corruptReplies = 1;

    runMemoryOperation(link, FETCH_CHARGES_OP);

    // Number 4 is asked for twice because the bad reply stored nothing; after the good one the
    // count goes on as usual.
    EXPECT_EQ(fetchNumbers(0x0D), (std::vector<int>{0, 4, 4, 8, 10}));
    EXPECT_EQ(link.linkStatus, LINK_OK);
    EXPECT_EQ(receiveLog(), generatedCharges(10));
}

TEST_F(MemoryTest, TwoBadChecksumsInARowEndWithMessage103AndKeepWhatCameBefore) {
    peer.generateCharges(10);
    peer.repliesBeforeFaults = 2;
    peer.corruptReplies = 2;
    // The key has to be scripted before the operation runs, since the message window waits for it
    // inside the call.
    expectMessage();

    runMemoryOperation(link, FETCH_CHARGES_OP);

    EXPECT_EQ(link.linkStatus, LINK_CHECKSUM_FAILED);
    EXPECT_EQ(shown,
              (std::vector<std::string>{"[33] Wiederholter CRC-Fehler im Datenempfang", ""}));
    // No confirm and no close: the PBX keeps its data.
    EXPECT_EQ(port.commandTypes(), (std::vector<int>{0x00, 0x62, 0x0D, 0x0D, 0x0D}));
    EXPECT_FALSE(peer.chargesConfirmed);
    EXPECT_EQ(receiveLog(), generatedCharges(4));
    EXPECT_EQ(intake.nextPollTime, 0u);
}

TEST_F(MemoryTest, AMissingReplyEndsWithMessage102AndTheDriversText) {
    peer.generateCharges(10);
    // The open and two data replies arrive, which makes eight records; the reply to request 8 is
    // lost. Unlike a bad checksum, a missing reply is not asked for again.
    peer.repliesBeforeFaults = 3;
    peer.dropReplies = 1;
    intake.nextPollTime = 500;
    expectMessage();

    runMemoryOperation(link, FETCH_CHARGES_OP);

    EXPECT_EQ(link.linkStatus, LINK_NO_REPLY);
    EXPECT_EQ(shown, (std::vector<std::string>{"[32] Keine oder fehlerhafte Antwort der TK-Anlage",
                                               "RS232-READ: Timeout - Empfangspuffer leer"}));
    EXPECT_EQ(port.commandTypes(), (std::vector<int>{0x00, 0x62, 0x0D, 0x0D, 0x0D}));
    EXPECT_EQ(receiveLog(), generatedCharges(8));
    EXPECT_EQ(intake.nextPollTime, 0u);
}

TEST_F(MemoryTest, ARecordThatCannotBeWrittenStaysPendingAndTheErrorIsShownOnce) {
    peer.generateCharges(6);
    // A directory under the log's name makes every attempt to open the file fail.
    std::filesystem::create_directory(folder.path(RECEIVE_LOG_NAME));  // cannot be opened
    int windows = 0;
    h.backend.inspect([&] { ++windows; });
    // One key for one window: a second error message would find nothing to close it.
    h.backend.type(" ");

    runMemoryOperation(link, FETCH_CHARGES_OP);

    EXPECT_EQ(windows, 1);
    EXPECT_EQ(h.backend.pendingEvents(), 0);
    // The records are kept in memory for a later attempt, so the fetch still confirms them to the
    // PBX.
    EXPECT_EQ(intake.pendingEntries, generatedCharges(6));
    EXPECT_TRUE(peer.chargesConfirmed);
}

// ---- Opening the link ----

TEST_F(MemoryTest, AFetchOpensOnceMoreWithTheOtherFrameAfterAPause) {
    peer.unanswered = {0x62};
    peer.generateCharges(2);
    runMemoryOperation(link, FETCH_CHARGES_OP);
    // The silent open 0x62 is followed by a new initialisation and the open 0x6E. Two records need
    // the requests 0 and 2.
    EXPECT_EQ(port.commandTypes(),
              (std::vector<int>{0x00, 0x62, 0x00, 0x6E, 0x0D, 0x0D, 0x1D, 0x63}));
    EXPECT_EQ(link.linkStatus, LINK_OK);
    EXPECT_EQ(receiveLog().size(), 2u);
    EXPECT_EQ(h.backend.elapsedMs(), 100 + 1000 + 100);
}

// The initialisation after the second failed open clears the driver's text; the message still
// names the failure that ended the operation.
TEST_F(MemoryTest, AnOpenThatFailsTwiceLeavesTheLinkInitialisedAndTheDataInThePbx) {
    peer.unanswered = {0x61};
    peer.generateCharges(3);
    expectMessage();
    runMemoryOperation(link, DELETE_CHARGES_OP);
    // Deleting repeats the same open 0x61 instead of changing to another, and initialises a third
    // time after the second failure. No delete command goes out.
    EXPECT_EQ(port.commandTypes(), (std::vector<int>{0x00, 0x61, 0x00, 0x61, 0x00}));
    EXPECT_EQ(link.linkStatus, LINK_NO_REPLY);
    EXPECT_EQ(shown, (std::vector<std::string>{"[32] Keine oder fehlerhafte Antwort der TK-Anlage",
                                               "RS232-READ: Timeout - Empfangspuffer leer"}));
    EXPECT_EQ(peer.charges.size(), 3u);
}

TEST_F(MemoryTest, AFrameThatCannotBeSentEndsWithMessage101) {
    port.failSends = 1;
    expectMessage();
    runMemoryOperation(link, FETCH_CALLERS_OP);
    EXPECT_TRUE(port.sent.empty());
    EXPECT_EQ(link.linkStatus, LINK_SEND_FAILED);
    EXPECT_EQ(shown, (std::vector<std::string>{"[31] TK-Anlage ist nicht erreichbar",
                                               "OUTPUT: Schreibfehler auf COM1"}));
}

// ---- Deleting ----

TEST_F(MemoryTest, DeletingTakesBothStepsInOrder) {
    peer.generateCharges(3);
    // Both lists are filled to show that deleting one leaves the other.
    peer.generateCallers(4);
    runMemoryOperation(link, DELETE_CHARGES_OP);
    EXPECT_EQ(port.commandTypes(), (std::vector<int>{0x00, 0x61, 0x2D, 0x3D, 0x63}));
    EXPECT_TRUE(peer.charges.empty());
    EXPECT_EQ(peer.callers.size(), 4u);

    port.sent.clear();
    runMemoryOperation(link, DELETE_CALLERS_OP);
    EXPECT_EQ(port.commandTypes(), (std::vector<int>{0x00, 0x61, 0x2E, 0x3E, 0x63}));
    EXPECT_TRUE(peer.callers.empty());
}

// ---- Fetching the caller list ----

TEST_F(MemoryTest, TheCallerListStopsAtSeventyFiveEntriesAndIsConfirmed) {
    peer.generateCallers(80);
    // Set beforehand so that the fetch has to clear it: new entries arrive in the order of the PBX
    // and are not sorted yet.
    callers.callerListOrdered = true;

    runMemoryOperation(link, FETCH_CALLERS_OP);

    // Five callers come with each reply, so the requests are 0, 5 and so on to 70. After 75
    // entries the fetch stops by itself, although the peer holds five more.
    std::vector<int> numbers;
    for (int n = 0; n < 75; n += 5) numbers.push_back(n);
    EXPECT_EQ(fetchNumbers(0x0E), numbers);
    EXPECT_TRUE(peer.callersConfirmed);
    EXPECT_EQ(port.commandTypes().back(), 0x63);
    EXPECT_EQ(callers.callerCount, 75);
    EXPECT_FALSE(callers.callerListOrdered);
    for (int i = 0; i < 75; ++i) {
        const PeerCaller& p = peer.callers[i];
        const CallerEntry& e = callers.entries[i];
        // The subscriber byte holds one decimal digit in each half: 0x24 is subscriber 24.
        EXPECT_EQ(e.subscriber, (p.subscriberByte >> 4) * 10 + (p.subscriberByte & 15)) << i;
        EXPECT_EQ(e.callerNumber, p.number) << i;
        // std::tie takes only lvalues, hence the cast of the expected year to a const reference;
        // the temporary behind it lives until the comparison is done.
        EXPECT_EQ(std::tie(e.month, e.day, e.hour, e.minute, e.year),
                  std::tie(p.month, p.day, p.hour, p.minute, static_cast<const std::uint8_t&>(97)))
            << i;
    }
}

TEST_F(MemoryTest, AFailedCallerFetchKeepsTheCallersFetchedBefore) {
    peer.generateCallers(20);
    peer.repliesBeforeFaults = 3;  // the open and two data replies
    peer.dropReplies = 1;
    expectMessage();
    runMemoryOperation(link, FETCH_CALLERS_OP);
    EXPECT_EQ(callers.callerCount, 10);
    EXPECT_FALSE(peer.callersConfirmed);
}

// ---- The port ----

TEST_F(MemoryTest, TheUserMovesTheCableAndThePrinterPortIsRestoredAfterwards) {
    connectedToPrinterPort = true;
    // A speed other than the 4800 of the configuration port, so the restore can be told apart.
    link.baudRate = 2400;
    std::string prompt;
    h.backend.inspect([&] { prompt = screenText(h.ui, 9, 16); });
    h.backend.type(" ");

    runMemoryOperation(link, DELETE_CALLERS_OP);

    EXPECT_EQ(prompt,
              "                ╔═════════════╡ Port - Control ╞══════════════╗\n"
              "                ║                                             ║\n"
              "                ║                 RTS passiv!                 ║\n"
              "                ║                                             ║\n"
              "                ║     Bitte verbinden Sie Ihren PC jetzt      ║\n"
              "                ║  mit dem Konfigurationsport der TK-Anlage.  ║\n"
              "                ║                                             ║\n"
              "                ╚═════════════════════════════════════════════╝\n");
    EXPECT_FALSE(connectedToPrinterPort);
    // RTS goes off before the prompt and comes on again after the key, at the new speed; the cable
    // is thus moved while the line is passive.
    EXPECT_EQ(port.events, (std::vector<std::string>{"rts off", "baud 4800", "rts on"}));

    restorePrinterPort(link);
    EXPECT_TRUE(connectedToPrinterPort);
    EXPECT_EQ(port.events, (std::vector<std::string>{"rts off", "baud 4800", "rts on", "rts off",
                                                     "baud 2400", "rts on"}));
    restorePrinterPort(link);  // nothing more: the port is the printer port's again
    EXPECT_EQ(port.events.size(), 6u);
}

TEST_F(MemoryTest, WithTheConfigurationPortOnlyNobodyIsAskedToMoveTheCable) {
    connectedToPrinterPort = true;
    link.configPortOnly = true;
    runMemoryOperation(link, DELETE_CALLERS_OP);  // no key scripted: no window waits
    // The flag changes even without a prompt, because restorePrinterPort relies on it to know that
    // the port was switched.
    EXPECT_FALSE(connectedToPrinterPort);
    EXPECT_EQ(port.events, (std::vector<std::string>{"baud 4800", "rts on"}));
}

}  // namespace
}  // namespace rz
