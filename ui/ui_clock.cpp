#include "ui/ui_clock.h"

#include "base/seconds_of_year.h"
#include "base/text_format.h"

namespace rz {

uint32_t secondsOfYear(Ui& ui) {
    return secondsOfYear(ui.backend.now());
}

std::string todayText(Ui& ui) {
    return todayText(ui.backend.now());
}

}  // namespace rz
