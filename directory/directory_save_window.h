#pragma once
// The window in which the changed parts of the speed-dial directory are saved, and the question
// of the exit sequence that leads to it.

#include "directory/speed_dial_directory.h"
#include "ui/ui.h"

namespace rz {

/// The window "Kurzwahl/Telefonbuch speichern": asks for each changed part and writes it
/// (saveSpeedDialFile, savePhoneBookFile); a declined or failed part keeps its change flag.
void saveDirectory(Ui& ui, SpeedDialDirectory& directory, int pbxModel);

/// The question of the exit sequence: when a part was changed, asks whether to save and then
/// runs saveDirectory.
void offerDirectorySave(Ui& ui, SpeedDialDirectory& directory, int pbxModel);

}  // namespace rz
