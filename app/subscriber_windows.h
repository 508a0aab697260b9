#pragma once
// The windows in which the user edits subscribers and projects from the charge list:
// "Teilnehmerdaten" (name and cost factor of a subscriber), "Projektzuordnung" (the project of
// an entry's number) and "Projektbearbeitung" (name and rate of a project). Every change of a
// stored value sets configChanged; a new factor or rate is put into effect at once (cost
// settings refreshed, view rebuilt).

#include "app/program.h"

namespace rz {

/// "Teilnehmerdaten" for subscriber 0..99 (the main loop offers it for 10..99).
void editSubscriber(Program& program, int subscriber);

/// "Projektzuordnung" for visible entry visibleIndex (1..visibleCount) of the list as it is
/// shown: the window keeps clear of that entry's line (below it for a line above screen row 11,
/// counted from 0, above it otherwise). With a project, J or Y (or a click on "[ Ja ]") opens
/// "Projektbearbeitung" for it.
void showProjectAssignment(Program& program, int visibleIndex);

/// "Projektbearbeitung" for project 1..25.
void editProject(Program& program, int project);

}  // namespace rz
