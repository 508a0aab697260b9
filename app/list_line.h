#pragma once
// The 74-character display line of one charge entry, as the charge list shows it and the
// overview print prints it:
//
//     ␣G │   21 │ ␣5.␣3.98  ␣␣9:05 │     [-- privat --] │      12␣   1.45 DM  --
//
// type, subscriber name, date and time, number or directory name, duration (type M) or units,
// amount, currency and project.

#include <string>

#include "charges/cost_settings.h"
#include "charges/entry_store.h"
#include "charges/subscriber_table.h"
#include "directory/speed_dial_directory.h"
#include "ui/ui.h"

namespace rz {

constexpr int LIST_LINE_LENGTH = 74;
constexpr int TYPE_WIDTH = 2;        // " G"
constexpr int SEPARATOR_WIDTH = 3;   // " │ "
constexpr int DATE_TIME_WIDTH = 15;  // " 5. 3.98   9:05"
constexpr int NUMBER_FIELD_WIDTH = 18;
constexpr int UNITS_WIDTH = 8;  // units or connection time, with a blank behind
constexpr int AMOUNT_WIDTH = 7;

/// Where the fields begin in the line (from 0); the main screen's clicks count by them.
constexpr int SUBSCRIBER_FIELD = TYPE_WIDTH + SEPARATOR_WIDTH;
constexpr int DATE_TIME_FIELD = SUBSCRIBER_FIELD + SUBSCRIBER_NAME_CAPACITY + SEPARATOR_WIDTH;
constexpr int NUMBER_FIELD = DATE_TIME_FIELD + DATE_TIME_WIDTH + SEPARATOR_WIDTH;
constexpr int UNITS_FIELD = NUMBER_FIELD + NUMBER_FIELD_WIDTH + SEPARATOR_WIDTH;
constexpr int AMOUNT_FIELD = UNITS_FIELD + UNITS_WIDTH;

/// What a display line is made from besides the entry itself.
struct ListLineSources {
    const SubscriberTable& subscribers;
    const CostSettings& costs;  // amount, currency symbol and project
    const SpeedDialDirectory& directory;
    bool numberAssignment = true;  // names from the directory in place of numbers
    // The prints for staff show a number without its last digits (charges/shortened_number.h);
    // the list on screen keeps it whole (0).
    int shortenDigits = 0;
};

/// The display line as the field rules make it, before its length is checked: 74 characters
/// unless a field overflows (a duration of 10 hours or more, an amount of 10 000.00 or more, a
/// currency symbol of one character ...). Years of 100 and more show their last two digits.
/// Characters of the entry's number below code 32 become blanks, in the stored entry as well.
/// Control bytes of a name (directory, subscriber) and of the currency symbol stay in the line:
/// the list writes it with writeGlyphs (one cell per byte), the prints through printableText.
std::string buildListLine(StoredEntry& entry, const ListLineSources& sources);

/// buildListLine, cut or filled with blanks to exactly 74 characters; a line of another length
/// shows message 260 first.
std::string formatListLine(Ui& ui, StoredEntry& entry, const ListLineSources& sources);

}  // namespace rz
