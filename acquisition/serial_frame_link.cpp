/*
 * Forwards the frame operations of the memory link to the serial driver's free functions, with the
 * waiter and port number fixed at construction.
 */
#include "acquisition/serial_frame_link.h"

namespace rz {

void SerialFrameLink::clearReceiveBuffer() {
    rz::clearReceiveBuffer(serial_);
}

void SerialFrameLink::send(std::span<const std::uint8_t> bytes) {
    sendBytes(waiter_, serial_, port_, bytes);
}

void SerialFrameLink::readFrame(FrameBlock& block) {
    rz::readFrame(waiter_, serial_, block);
}

void SerialFrameLink::configurePort(std::uint16_t baud) {
    // Cleared first, because the driver's configurePort sets an error but does not clear one.
    serial_.serialErrorFlag = false;
    serial_.serialErrorText.clear();
    rz::configurePort(serial_, port_, baud, 8, 1, 'N');
}

void SerialFrameLink::setRts(bool on) {
    rz::setRts(serial_, port_, on);
}

}  // namespace rz
