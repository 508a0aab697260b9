#include "ui/os_detection.h"

namespace rz {

void detectOs(Ui& ui) {
    ui.system.osKind = OS_MSDOS;
    ui.system.osName = "Linux";
}

}  // namespace rz
