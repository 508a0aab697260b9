#pragma once
// The window "Kurzwahl Download" of the extras menu around the download of the speed-dial
// numbers.

#include "acquisition/memory_link.h"
#include "ui/ui.h"

namespace rz {

/// The window with the whole operation; errors are shown, and the printer-port settings are
/// restored afterwards. The link's display writes into the window ui has open.
void downloadSpeedDial(Ui& ui, MemoryLink& link);

}  // namespace rz
