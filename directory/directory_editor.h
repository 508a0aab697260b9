#pragma once
// The window "Kurzwahlverzeichnis": gives a number a name by assigning it to a directory entry,
// edits names and numbers, wildcard digits and the project of each entry.

#include <functional>
#include <string>
#include <string_view>

#include "charges/entry_store.h"
#include "config/config_state.h"
#include "directory/speed_dial_directory.h"
#include "ui/input_window.h"
#include "ui/ui.h"

namespace rz {

/// What the editor works on and the services it borrows from the folders above it.
struct SpeedDialEditContext {
    SpeedDialDirectory& directory;
    ConfigState& config;  // speedDialProject, cpuFast and configChanged
    EntryStore& store;    // the number of a visible entry; its directory index is rebuilt
    /// The input window (askInput): the text confirmed with Enter, or Esc.
    std::function<InputAnswer(Ui&, std::string_view defaultText, std::string_view prompt)>
        inputText;
    /// The editor's help screen (F1).
    std::function<void(Ui&)> showHelp;
};

/// Opens the editor on the entry matching the number of visible charge entry visibleIndex (its
/// leading digits), or on number when visibleIndex is 0. A number of fewer than 2 digits shows
/// message 15 instead. Changes of entries set directoryChanged or phoneBookChanged, changes of
/// projects configChanged; on leaving, every stored entry's directory index is rebuilt. The
/// caller refreshes its cost settings and the view afterwards.
void editSpeedDial(Ui& ui, SpeedDialEditContext& context, int visibleIndex,
                   std::string_view number);

/// Gives entry index the number (at most 16 characters) and asks for its name; Esc leaves the
/// entry as it was.
void assignEntry(Ui& ui, SpeedDialEditContext& context, int index, std::string_view number);

/// The number proposed when a number is assigned: a "0" in front of one longer than 7
/// characters that does not start with "0", then another in front of one longer than 11
/// characters whose second character is not "0".
std::string numberWithTrunkPrefix(std::string number);

/// The name as stored from the text of the input window: at most 29 characters and the NUL end
/// mark. The NUL of an empty old name kept in front of the new text is removed, and a NUL of
/// the old name kept inside the text becomes the blank it showed as.
std::string nameFromInput(std::string_view answer);

/// The number after one press of X: the last character, or the one in front of the leading
/// run of wildcards, becomes the wildcard.
std::string extendWildcard(std::string number);

/// The project after typing digit on an entry with project current; 0 and message 250 when
/// the two digits make 26 or more (tooMany is then set).
int projectAfterDigit(int current, int digit, bool& tooMany);

}  // namespace rz
