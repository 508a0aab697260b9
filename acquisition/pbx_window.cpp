#include "acquisition/pbx_window.h"

#include <cstdint>
#include <string>

#include "base/german_text.h"
#include "ui/key_input.h"
#include "ui/message_window.h"
#include "ui/mouse_layer.h"
#include "ui/time_slice.h"
#include "ui/ui.h"

namespace rz {

void openPbxWindow(Ui& ui, int bottom, std::string_view title) {
    openWindow(ui,
               {.foreground = 0,
                .background = 15,
                .left = PBX_WINDOW_LEFT,
                .top = PBX_WINDOW_TOP,
                .right = PBX_WINDOW_RIGHT,
                .bottom = bottom},
               FRAME_PLAIN, title);
}

bool waitForYesNoKey(Ui& ui) {
    clearMousePresses(ui);
    for (;;) {
        mouseButtonsToKeys(ui);  // clicks become Enter or Esc, which are ignored
        releaseTimeSlice(ui);
        if (!keyPressed(ui)) continue;
        const std::uint8_t code = readKey(ui);
        if (code == 0) {  // an extended key: its scan code is no answer
            readKey(ui);
            continue;
        }
        const char key = upperCaseGerman(std::string(1, static_cast<char>(code)))[0];
        if (key == 'J' || key == 'Y') return true;
        if (key == 'N') return false;
    }
}

}  // namespace rz
