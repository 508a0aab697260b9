#pragma once
// The date and time of the program's clock (the backend's, so that tests set it).

#include <cstdint>
#include <string>

#include "ui/ui.h"

namespace rz {

/// secondsOfYear (base/seconds_of_year.h) of now.
uint32_t secondsOfYear(Ui& ui);
/// "DD.MM.YYYY" of today.
std::string todayText(Ui& ui);

}  // namespace rz
