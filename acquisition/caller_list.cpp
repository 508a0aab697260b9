#include "acquisition/caller_list.h"

#include <algorithm>
#include <tuple>

#include "base/text_format.h"
#include "charges/full_year.h"
#include "directory/number_lookup.h"

namespace rz {

namespace {

constexpr int NAME_FIELD = 21;  // the name and "-" with the wildcard digits
constexpr int SUBSCRIBER_WIDTH = 6;

auto timeStamp(const CallerEntry& e) {
    return std::make_tuple(e.year, e.month, e.day, e.hour, e.minute);
}

}  // namespace

void orderCallerList(CallerList& list) {
    if (list.callerListOrdered || list.callerCount != MAX_CALLERS) return;
    // The whole time stamp is compared: a list in time order that crosses midnight or the end
    // of a month has a smaller hour or day there, but no older call.
    for (int p = 1; p < list.callerCount; ++p) {
        if (timeStamp(list.entries[p]) < timeStamp(list.entries[p - 1])) {
            std::rotate(list.entries.begin(), list.entries.begin() + p,
                        list.entries.begin() + list.callerCount);
            break;
        }
    }
    list.callerListOrdered = true;
}

std::string callerName(const SpeedDialEntry& entry, std::string_view wildcardDigits) {
    const int keep = std::max(0, NAME_FIELD - static_cast<int>(wildcardDigits.size()));
    std::string name = entry.name.substr(0, static_cast<size_t>(keep));
    if (!name.empty()) name.pop_back();  // the end mark of a short name, or one character
    if (!wildcardDigits.empty()) {
        name += '-';
        name += wildcardDigits;
    }
    return name;
}

std::string callerText(const CallerListView& view, const CallerEntry& entry) {
    std::string text;
    uint16_t index = 0;
    std::string wildcardDigits;
    if (!view.numberAssignment) {
        text = entry.callerNumber;
    } else if (lookupNumber(view.directory, entry.callerNumber, index, &wildcardDigits)) {
        text = callerName(view.directory.entries[index], wildcardDigits);
    } else if (!entry.callerNumber.empty()) {
        text = entry.callerNumber;
    } else {
        text = " Rufnummer unbekannt";
    }
    return rightAligned(text, CALLER_TEXT_WIDTH);
}

std::string callerListLine(const CallerListView& view, int i, int numberWidth) {
    const CallerEntry& e = view.callers.entries[i - 1];
    std::string line = intText(static_cast<unsigned>(i), numberWidth);
    line += rightAligned(view.subscribers.codes[e.subscriber].name, SUBSCRIBER_WIDTH);
    line += "   ";
    line += rightAligned(std::to_string(e.day), 2);
    line += '.';
    line += zeroPadded(e.month, 2);
    // The four-digit year, so that calls since 2000 (year 100 and more) keep the column.
    line += '.';
    line += std::to_string(fullYear(e.year));
    line += "  ";
    line += rightAligned(std::to_string(e.hour), 2);
    line += ':';
    line += zeroPadded(e.minute, 2);
    line += "    ";
    line += callerText(view, e);
    return line;
}

}  // namespace rz
