/*
 * Passes each tone's frequency and length straight to the backend.
 */
#include "ui/beep.h"

namespace rz {

void beepHigh(Ui& ui) {
    ui.backend.beep(1750, 100);
}
void beepLow(Ui& ui) {
    ui.backend.beep(250, 100);
}

}  // namespace rz
