#pragma once
// The host the program reports in its information window.

#include "ui/ui.h"

namespace rz {

/// osKind 0 (the behaviour of the plain DOS host) and osName "Linux".
void detectOs(Ui& ui);

}  // namespace rz
