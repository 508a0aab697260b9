#pragma once
// The link to the PBX's memory extension over the configuration port: the command frames, the
// request/acknowledge steps and the five operations built from them (fetch and delete the
// charge records, fetch and delete the caller list, download the speed-dial numbers).
//
// An operation re-configures the serial port to 4800 baud; the menu that started it restores
// the printer-port settings when it is left (restorePrinterPort). After the first failed step
// every later step of the operation does nothing, so the PBX keeps its data; records fetched
// before a failure are kept.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "acquisition/caller_list.h"
#include "acquisition/log_intake.h"
#include "acquisition/memory_frame.h"
#include "acquisition/memory_link_display.h"
#include "acquisition/memory_records.h"
#include "acquisition/waiter.h"
#include "base/reporter.h"
#include "directory/speed_dial_directory.h"

namespace rz {

constexpr std::uint16_t MEMORY_LINK_BAUD = 4800;
constexpr int INIT_LINK_LENGTH = 255;
constexpr int INIT_PAUSE_MS = 100;
constexpr int OPEN_RETRY_PAUSE_MS = 1000;

/// What the link needs of the installed serial port. The serial port is adapted to it; tests
/// put a simulated memory extension behind it.
class FrameLink {
  public:
    virtual ~FrameLink() = default;
    /// Drops every byte received so far.
    virtual void clearReceiveBuffer() = 0;
    /// Sends the bytes; on failure errorFlag() is set with the output error text.
    virtual void send(std::span<const std::uint8_t> bytes) = 0;
    /// One length-prefixed frame into block, as readFrame does: element 0 is the length
    /// (0 when nothing came), each byte waited for at most 4 s; a failed wait sets errorFlag().
    virtual void readFrame(FrameBlock& block) = 0;
    /// The error of the last send or receive (cleared at the start of each).
    virtual bool errorFlag() const = 0;
    virtual std::string errorText() const = 0;
    /// Clears the error and sets speed and 8N1 on the installed port.
    virtual void configurePort(std::uint16_t baud) = 0;
    virtual void setRts(bool on) = 0;
};

enum class LinkStep {
    INIT_LINK,
    OPEN_B,
    OPEN_N,
    OPEN_A,
    CLOSE_LINK,
    FETCH_CHARGES,
    CONFIRM_CHARGES,
    DELETE_CHARGES_1,
    DELETE_CHARGES_2,
    FETCH_CALLERS,
    CONFIRM_CALLERS,
    DELETE_CALLERS_1,
    DELETE_CALLERS_2,
};

enum MemoryOperation {
    FETCH_CHARGES_OP = 0,
    DELETE_CHARGES_OP = 1,
    FETCH_CALLERS_OP = 2,
    DELETE_CALLERS_OP = 3,
    DOWNLOAD_SPEED_DIAL_OP = 4,
};

// linkStatus values; messages 101..103 report the failures.
constexpr std::uint8_t LINK_OK = 0;
constexpr std::uint8_t LINK_SEND_FAILED = 1;
constexpr std::uint8_t LINK_NO_REPLY = 2;
constexpr std::uint8_t LINK_CHECKSUM_FAILED = 3;

/// The model letter of the open frames: 'E' Euracom, 'Q' Maxima, 'B' Integral, 'A' ISDN 200x.
std::uint8_t modelLetter(std::uint8_t pbxModel);

/// The frame of a step, byte for byte (n is the record number of a fetch).
std::vector<std::uint8_t> commandFrame(LinkStep step, std::uint16_t n, std::uint8_t pbxModel);

/// The text a step shows (CP437), e.g. "Hole Gebührendaten:    8".
std::string stepText(LinkStep step, std::uint16_t n);

/// Everything an operation works on. The references outlive it; linkStatus and reply are the
/// state of the operation running.
struct MemoryLink {
    MemoryLink(Waiter& w, Reporter& r, LinkDisplay& s, FrameLink& p, bool& connected,
               LogIntakeState& i, CallerList& c, const SpeedDialDirectory& d)
        : waiter(w),
          reporter(r),
          display(s),
          port(p),
          connectedToPrinterPort(connected),
          intake(i),
          callers(c),
          directory(d) {}

    Waiter& waiter;      // the pauses between the steps
    Reporter& reporter;  // the errors of the receive log and the link's failure message
    LinkDisplay& display;
    FrameLink& port;
    bool& connectedToPrinterPort;  // the cable is on the PBX's printer port
    LogIntakeState& intake;        // fetched charge records go to "RIREZOR.LOG"
    CallerList& callers;
    const SpeedDialDirectory& directory;
    std::uint8_t pbxModel = 0;
    std::uint16_t baudRate = 9600;  // the printer port's speed, restored afterwards
    bool configPortOnly = false;    // "/EGS": the cable stays on the configuration port
    ReferenceDate reference;
    std::uint8_t linkStatus = LINK_OK;
    // The driver's text of the failure that ended the operation: the steps after it (the new
    // initialisation of a failed open) clear the driver's own text.
    std::string failureText;
    FrameBlock reply{};
};

/// Ends the operation with status (not LINK_OK) and keeps the driver's text of the failure.
void failLink(MemoryLink& link, std::uint8_t status);

/// One step: shows its text, sends its frame and waits for the reply
/// it expects. Does nothing but clear the receive buffer once linkStatus is not 0.
void runLinkStep(MemoryLink& link, LinkStep step, std::uint16_t n = 0);

/// Reads one frame into link.reply; true when it came whole and is of type expected.
bool awaitReply(MemoryLink& link, std::uint8_t expected);

/// Runs an operation from the port prompt to the closing of the link, with the step texts on
/// the display and at most one error message (101..103) at the end.
void runMemoryOperation(MemoryLink& link, MemoryOperation operation);

/// Back to the printer port's settings after the link was used: RTS off, the configured speed,
/// RTS on. Nothing when the port was not switched.
void restorePrinterPort(MemoryLink& link);

}  // namespace rz
