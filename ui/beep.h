#pragma once
// The program's two tones.

#include "ui/ui.h"

namespace rz {

/// 1750 Hz / 250 Hz for 100 ms; callers decide whether to sound them (most ask soundOn).
void beepHigh(Ui& ui);
void beepLow(Ui& ui);

}  // namespace rz
