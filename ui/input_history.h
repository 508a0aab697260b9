#pragma once
// The ring of earlier inputs that all input windows share for the whole run, and the insert
// mode that one input window hands on to the next.

#include <array>
#include <string>

namespace rz {

constexpr int HISTORY_SLOTS = 16;
/// The longest text an input window edits.
constexpr int INPUT_CAPACITY = 255;

struct InputHistory {
    std::array<std::string, HISTORY_SLOTS> slots;  // each at most INPUT_CAPACITY characters
    int historyHead = 0;                           // the slot a new input edits
    int historyTail = 0;     // the oldest slot; head == tail: no earlier input
    int historyCurrent = 0;  // the slot being edited or shown
    bool insertMode = true;
};

}  // namespace rz
