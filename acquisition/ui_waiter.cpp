/*
 * Forwards each clock, key and pause call to the Ui it was built on, so waiting code runs on the
 * backend's time and keyboard; sleepMs shows the screen image before it blocks, napMs does not.
 */
#include "acquisition/ui_waiter.h"

#include "ui/key_codes.h"
#include "ui/key_input.h"
#include "ui/time_slice.h"

namespace rz {

int64_t UiWaiter::milliseconds() {
    return ui_.backend.milliseconds();
}

DateTime UiWaiter::now() {
    return ui_.backend.now();
}

bool UiWaiter::escapePressed() {
    return keyPressed(ui_.keyboard) && readKey(ui_.keyboard) == KEY_ESC;
}

void UiWaiter::releaseTimeSlice() {
    rz::releaseTimeSlice(ui_);
}

void UiWaiter::sleepMs(int ms) {
    ui_.backend.present(ui_.screen.image);
    ui_.backend.sleepMs(ms);
}

void UiWaiter::pollInput() {
    ui_.backend.pollInput(ui_.keyboard, ui_.mouse.driver);
}

void UiWaiter::napMs(int ms) {
    ui_.backend.sleepMs(ms);
}

}  // namespace rz
