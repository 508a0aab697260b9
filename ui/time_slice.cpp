#include "ui/time_slice.h"

namespace rz {

void releaseTimeSlice(Ui& ui) {
    ui.backend.present(ui.screen.image);
    // Keys still waiting in the queue are input enough: look, but do not block.
    ui.backend.waitForInput(keyPressed(ui.keyboard) ? 0 : TIME_SLICE_MS);
    ui.backend.pollInput(ui.keyboard, ui.mouse.driver);
}

}  // namespace rz
