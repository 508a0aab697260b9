/*
 * Waits for keys and reads them from ui.keyboard. While the queue is empty the loops call
 * releaseTimeSlice, which takes in new input; without it they would not see a key.
 */
#include "ui/key_input.h"

#include "base/seconds_of_year.h"
#include "ui/time_slice.h"
#include "ui/ui_clock.h"

namespace rz {

void waitForKey(Ui& ui, int seconds) {
    const DateTime start = ui.backend.now();
    const uint32_t startSeconds = secondsOfYear(start);
    flushKeys(ui.keyboard);
    clearMousePresses(ui);
    for (;;) {
        mouseButtonsToKeys(ui);
        releaseTimeSlice(ui);
        if (keyPressed(ui.keyboard)) break;
        if (seconds != 0 && secondsSince(startSeconds, start.year, secondsOfYear(ui)) >=
                                static_cast<uint32_t>(seconds))
            break;
    }
    // Empties the whole queue, because an extended key leaves two characters in it.
    flushKeys(ui.keyboard);
}

uint8_t shiftState(const Ui& ui) {
    return ui.keyboard.shiftFlags;
}

bool keyPressed(Ui& ui) {
    return keyPressed(ui.keyboard);
}

uint8_t readKey(Ui& ui) {
    while (!keyPressed(ui.keyboard)) releaseTimeSlice(ui);
    return readKey(ui.keyboard);
}

}  // namespace rz
