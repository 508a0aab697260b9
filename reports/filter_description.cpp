/*
 * Puts the active filters into one line of text by appending a fragment for each, in a fixed
 * order, and offers the same line with a heading word in front.
 */
#include "reports/filter_description.h"

#include "base/text_format.h"
#include "platform/cp437.h"

namespace rz {

std::string filterConditions(const FilterSettings& f, const SubscriberTable& subscribers) {
    std::string text;
    // Date and time share one "ab": with only the time 8:05 set the text is "ab 8:05 ".
    if (f.fromDateActive || f.fromTimeActive) text += "ab ";
    if (f.fromDateActive) text += dateText(f.fromDay, f.fromMonth, f.fromYear) + " ";
    if (f.fromTimeActive) text += timeText(f.fromHour, f.fromMinute) + " ";
    if (f.toDateActive || f.toTimeActive) text += "bis ";
    if (f.toDateActive) text += dateText(f.toDay, f.toMonth, f.toYear) + " ";
    if (f.toTimeActive) text += timeText(f.toHour, f.toMinute) + " ";
    // A flag that is true lets its type through, so "ohne" and the letters name the flags that are
    // false.
    if (!f.filterOutgoing || !f.filterIncoming || !f.filterTransferred || !f.filterMemory)
        text += "ohne ";
    if (!f.filterOutgoing) text += "G ";
    if (!f.filterIncoming) text += "K ";
    if (!f.filterTransferred) text += "V ";
    if (!f.filterMemory) text += "M ";
    // 0 stands for no subscriber filter; other values index the table.
    if (f.subscriberFilter != 0) text += "nur Tln " + subscribers.codes[f.subscriberFilter].name;
    return text;
}

std::string filterDescription(const FilterSettings& filters, const SubscriberTable& subscribers) {
    return cp437("Gebühren ") + filterConditions(filters, subscribers);
}

}  // namespace rz
