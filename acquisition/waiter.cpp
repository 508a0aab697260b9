/*
 * Answers the clock, key and pause calls out of ui_, and shows the current screen image before
 * sleepMs blocks, since nothing is drawn during the sleep.
 */
#include "acquisition/waiter.h"

#include "acquisition/serial_port.h"
#include "ui/system_services.h"

namespace rz {

int64_t UiWaiter::milliseconds() {
    return ui_.backend.milliseconds();
}

DateTime UiWaiter::now() {
    return ui_.backend.now();
}

bool UiWaiter::escapePressed() {
    return rz::escapePressed(ui_);
}

void UiWaiter::releaseTimeSlice() {
    rz::releaseTimeSlice(ui_);
}

void UiWaiter::sleepMs(int ms) {
    ui_.backend.present(ui_.screen.image);
    ui_.backend.sleepMs(ms);
}

}  // namespace rz
