#include "acquisition/memory_link.h"

#include "acquisition/speed_dial_download.h"
#include "base/message_code.h"
#include "base/text_format.h"
#include "platform/cp437.h"
#include "platform/little_endian.h"

namespace rz {

namespace {

struct StepInfo {
    std::uint8_t command;
    std::uint8_t length;         // 5: one data byte, 6: the 16-bit record number
    std::uint8_t expectedReply;  // 0: none
    const char* text;            // UTF-8
    bool withNumber;             // the text is followed by n in 4 columns
};

// Indexed by LinkStep.
constexpr StepInfo STEPS[] = {
    {0x00, 0, 0, "Schnittstelle initialisieren...", false},
    {0x62, 5, REPLY_ACKNOWLEDGE, "Kommunikation öffnen...", false},
    {0x6E, 5, REPLY_ACKNOWLEDGE, "Kommunikation öffnen...", false},
    {0x61, 5, REPLY_ACKNOWLEDGE, "Kommunikation öffnen...", false},
    {0x63, 5, REPLY_ACKNOWLEDGE, "Kommunikation schließen...", false},
    {0x0D, 6, REPLY_CHARGE_DATA, "Hole Gebührendaten: ", true},
    {0x1D, 6, REPLY_ACKNOWLEDGE, "Bestätige Gebührendaten", false},
    {0x2D, 5, REPLY_ACKNOWLEDGE, "Datensätze löschen (1)...", false},
    {0x3D, 5, REPLY_ACKNOWLEDGE, "Datensätze löschen (2)...", false},
    {0x0E, 6, REPLY_CALLER_DATA, "Hole Anruferliste: ", true},
    {0x1E, 6, REPLY_ACKNOWLEDGE, "Bestätige Anruferliste", false},
    {0x2E, 5, REPLY_ACKNOWLEDGE, "Anruferliste löschen (1)...", false},
    {0x3E, 5, REPLY_ACKNOWLEDGE, "Anruferliste löschen (2)...", false},
};

const StepInfo& info(LinkStep step) {
    return STEPS[static_cast<int>(step)];
}

bool isOpen(LinkStep step) {
    return step == LinkStep::OPEN_B || step == LinkStep::OPEN_N || step == LinkStep::OPEN_A;
}

/// The prompt to move the cable from the printer port to the configuration port.
void askForConfigurationPort(MemoryLink& link) {
    link.port.setRts(false);
    link.display.askForConfigurationPort();
}

/// Opens the link with frame first; after a failed reply once more with frame retry, after a
/// pause and a new initialisation. A second failure leaves the link initialised and the
/// failure in linkStatus.
void openLink(MemoryLink& link, LinkStep first, LinkStep retry) {
    runLinkStep(link, first);
    if (link.linkStatus < LINK_NO_REPLY) return;
    link.waiter.sleepMs(OPEN_RETRY_PAUSE_MS);
    link.linkStatus = LINK_OK;
    runLinkStep(link, LinkStep::INIT_LINK);
    link.waiter.sleepMs(INIT_PAUSE_MS);
    runLinkStep(link, retry);
    if (link.linkStatus < LINK_NO_REPLY) return;
    link.waiter.sleepMs(OPEN_RETRY_PAUSE_MS);
    const std::uint8_t status = link.linkStatus;
    const std::string text = link.failureText;
    link.linkStatus = LINK_OK;
    runLinkStep(link, LinkStep::INIT_LINK);
    link.linkStatus = status;
    link.failureText = text;
}

/// A fetch step whose reply failed the checksum is sent once more; a second bad reply is
/// status 3. Replies that did not arrive are status 2 already and are not looked at.
void fetchWithResend(MemoryLink& link, LinkStep step, std::uint16_t n) {
    runLinkStep(link, step, n);
    if (link.linkStatus != LINK_OK || frameChecksumOk(link.reply)) return;
    runLinkStep(link, step, n);
    if (link.linkStatus == LINK_OK && !frameChecksumOk(link.reply))
        failLink(link, LINK_CHECKSUM_FAILED);
}

// A reply without data (L = 4) ends a fetch; so does a shorter one, which would otherwise be
// asked for again and again.
bool fetchGoesOn(const MemoryLink& link) {
    return link.reply[0] > FRAME_HEADER_SIZE && !link.port.errorFlag() &&
           link.linkStatus == LINK_OK;
}

void fetchCharges(MemoryLink& link) {
    std::uint16_t count = 0;
    do {
        fetchWithResend(link, LinkStep::FETCH_CHARGES, count);
        if (link.reply[0] > FRAME_HEADER_SIZE && link.linkStatus == LINK_OK) {
            for (int k = 1; k <= CHARGE_RECORDS_PER_FRAME; ++k) {
                ChargeEntry entry;
                if (!decodeChargeRecord(k, link.reply, link.reference, entry)) continue;
                ++count;
                // Written at once, each record flushed; what cannot be written stays pending
                // for the next write, and the error is shown once at the end.
                link.intake.pendingEntries.push_back(entry);
                writePendingEntries(link.reporter, link.intake, false);
            }
        }
    } while (fetchGoesOn(link));
    if (count > 0) {
        writePendingEntries(link.reporter, link.intake, true);
        link.intake.nextPollTime = 0;  // the main loop takes the records in
    }
    runLinkStep(link, LinkStep::CONFIRM_CHARGES);
}

void fetchCallers(MemoryLink& link) {
    CallerList& list = link.callers;
    list.callerCount = 0;
    list.callerListOrdered = false;
    do {
        fetchWithResend(link, LinkStep::FETCH_CALLERS,
                        static_cast<std::uint16_t>(list.callerCount));
        if (link.reply[0] > FRAME_HEADER_SIZE && link.linkStatus == LINK_OK) {
            for (int k = 1; k <= CALLER_RECORDS_PER_FRAME && list.callerCount < MAX_CALLERS; ++k) {
                if (decodeCallerRecord(k, link.reply, link.reference,
                                       list.entries[list.callerCount]))
                    ++list.callerCount;
            }
        }
    } while (fetchGoesOn(link) && list.callerCount < MAX_CALLERS);
    runLinkStep(link, LinkStep::CONFIRM_CALLERS);
}

MessageCode linkFailureMessage(std::uint8_t linkStatus) {
    switch (linkStatus) {
        case LINK_SEND_FAILED:
            return MessageCode::PbxUnreachable;
        case LINK_NO_REPLY:
            return MessageCode::PbxNoAnswer;
        default:
            return MessageCode::RepeatedCrcError;
    }
}

}  // namespace

std::uint8_t modelLetter(std::uint8_t pbxModel) {
    switch (pbxModel) {
        case 1:
            return 'Q';
        case 2:
            return 'B';
        case 3:
            return 'A';
        default:
            return 'E';
    }
}

std::vector<std::uint8_t> commandFrame(LinkStep step, std::uint16_t n, std::uint8_t pbxModel) {
    if (step == LinkStep::INIT_LINK) return std::vector<std::uint8_t>(INIT_LINK_LENGTH, 0);
    const StepInfo& s = info(step);
    std::vector<std::uint8_t> frame(s.length, 0);
    frame[0] = s.length;
    frame[1] = s.command;
    // The command frames go out with 00 00 in the checksum field.
    if (isOpen(step)) frame[4] = modelLetter(pbxModel);
    if (s.withNumber) {
        writeU16(frame.data() + 4, n);
    }
    return frame;
}

std::string stepText(LinkStep step, std::uint16_t n) {
    const StepInfo& s = info(step);
    std::string text = cp437(s.text);
    if (s.withNumber) text += intText(n, 4);
    return text;
}

bool awaitReply(MemoryLink& link, std::uint8_t expected) {
    // Cleared first, so that no byte of an earlier reply stands behind a shorter one.
    link.reply.fill(0);
    link.port.readFrame(link.reply);
    if (link.port.errorFlag()) return false;
    return link.reply[0] > 1 && link.reply[1] == expected;
}

void runLinkStep(MemoryLink& link, LinkStep step, std::uint16_t n) {
    link.port.clearReceiveBuffer();
    if (link.linkStatus != LINK_OK) return;
    link.display.showStep(stepText(step, n));
    if (step == LinkStep::INIT_LINK) link.display.showEscapeHint();
    const std::vector<std::uint8_t> frame = commandFrame(step, n, link.pbxModel);
    link.port.send(frame);
    if (link.port.errorFlag()) {
        failLink(link, LINK_SEND_FAILED);
        return;
    }
    const std::uint8_t expected = info(step).expectedReply;
    if (expected != 0 && !awaitReply(link, expected)) failLink(link, LINK_NO_REPLY);
}

void failLink(MemoryLink& link, std::uint8_t status) {
    link.linkStatus = status;
    link.failureText = link.port.errorText();
}

void runMemoryOperation(MemoryLink& link, MemoryOperation operation) {
    if (link.configPortOnly) link.connectedToPrinterPort = false;
    if (link.connectedToPrinterPort) {
        askForConfigurationPort(link);
        link.connectedToPrinterPort = false;
    }
    link.port.configurePort(MEMORY_LINK_BAUD);
    link.port.setRts(true);
    link.linkStatus = LINK_OK;
    link.failureText.clear();
    runLinkStep(link, LinkStep::INIT_LINK);
    link.waiter.sleepMs(INIT_PAUSE_MS);
    const bool fetch = operation == FETCH_CHARGES_OP || operation == FETCH_CALLERS_OP;
    if (fetch)
        openLink(link, LinkStep::OPEN_B, LinkStep::OPEN_N);
    else
        openLink(link, LinkStep::OPEN_A, LinkStep::OPEN_A);
    switch (operation) {
        case FETCH_CHARGES_OP:
            fetchCharges(link);
            break;
        case DELETE_CHARGES_OP:
            runLinkStep(link, LinkStep::DELETE_CHARGES_1);
            runLinkStep(link, LinkStep::DELETE_CHARGES_2);
            break;
        case FETCH_CALLERS_OP:
            fetchCallers(link);
            break;
        case DELETE_CALLERS_OP:
            runLinkStep(link, LinkStep::DELETE_CALLERS_1);
            runLinkStep(link, LinkStep::DELETE_CALLERS_2);
            break;
        case DOWNLOAD_SPEED_DIAL_OP:
            transferSpeedDial(link);
            break;
    }
    runLinkStep(link, LinkStep::CLOSE_LINK);
    if (link.linkStatus != LINK_OK)
        link.reporter.message(linkFailureMessage(link.linkStatus), link.failureText);
}

void restorePrinterPort(MemoryLink& link) {
    if (link.connectedToPrinterPort) return;
    link.port.setRts(false);
    link.port.configurePort(link.baudRate);
    link.port.setRts(true);
    link.connectedToPrinterPort = true;
}

}  // namespace rz
