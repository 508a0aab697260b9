#pragma once
// The caller list of the memory extension: the last callers the PBX kept, fetched into memory
// for the whole run (never written to disk); the window "Anruferliste" shows it
// (acquisition/memory_menu_window.h) and acquisition/caller_list_print.h prints it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "charges/subscriber_table.h"
#include "directory/speed_dial_directory.h"

namespace rz {

constexpr int MAX_CALLERS = 75;
constexpr int CALLER_NUMBER_CAPACITY = 15;
constexpr int CALLER_TEXT_WIDTH = 20;

struct CallerEntry {
    std::uint8_t subscriber = 0;  // the called subscriber; 255 when the PBX's value is above 99
    std::uint8_t day = 0, month = 0;
    std::uint8_t year = 0;  // year - 1900
    std::uint8_t hour = 0, minute = 0;
    std::string callerNumber;  // digits only; empty = number not transmitted

    bool operator==(const CallerEntry&) const = default;
};

struct CallerList {
    std::array<CallerEntry, MAX_CALLERS> entries{};  // entry i (1-based) is entries[i - 1]
    int callerCount = 0;                             // 0 = no list fetched in this run
    bool callerListOrdered = false;  // already rotated into time order; cleared by every fetch
};

/// A full list (75 entries, the PBX's ring overwrote its oldest calls) that is not yet ordered
/// is rotated so that it begins behind the first place where a call is older than the one
/// before it; a list in time order keeps its order. Shorter lists are left alone.
void orderCallerList(CallerList& list);

/// What the lines of the list need besides the list itself.
struct CallerListView {
    const CallerList& callers;
    const SubscriberTable& subscribers;
    const SpeedDialDirectory& directory;
    bool numberAssignment = false;  // show directory names in place of numbers
};

/// The name shown for a caller found at directory entry index: the name cut to
/// 21 - length(wildcardDigits) characters without the last of them, then "-" and the digits
/// when there are any.
std::string callerName(const SpeedDialEntry& entry, std::string_view wildcardDigits);

/// The caller column (right-aligned in 20): the number without name assignment; else the name
/// of the directory entry that matches; else the number; else " Rufnummer unbekannt".
std::string callerText(const CallerListView& view, const CallerEntry& entry);

/// The line of entry i (1-based): the number in numberWidth columns, the subscriber's short
/// name in 6, date, time and the caller text, e.g. " 3   21    5.03.1997  14:07    ...".
std::string callerListLine(const CallerListView& view, int i, int numberWidth);

}  // namespace rz
