/*
 * Holds the rules that users of the directory share: which entries are present, which change flag
 * an entry belongs to and how a stored name is shown. It also fills the phone book with defaults
 * and frees the table.
 */
#include "directory/speed_dial_directory.h"

#include "platform/cp437.h"

namespace rz {

EntryRange entryRange(int directoryParts) {
    switch (directoryParts) {
        case PART_ONE:
            return {1, PART_ONE_LAST};
        case PART_TWO:
            return {PHONE_BOOK_FIRST, SPEED_DIAL_ENTRIES};
        case PART_ONE | PART_TWO:
            return {1, SPEED_DIAL_ENTRIES};
        default:
            // Gives the range 1..0, so loops from first to last do not run at all.
            return {};
    }
}

std::string_view headerForModel(int pbxModel) {
    switch (pbxModel) {
        case 1:
            return "KwDaten MAXIMA IS-x";
        case 2:
            return "KwDaten INTEGRAL 10 TYP1/2/3";
        case 3:
            return "KwDaten ALCATEL ISDN 2001/2002";
        default:
            return "KwDaten EURACOM 18x";
    }
}

std::string_view visibleName(const SpeedDialEntry& entry) {
    std::string_view name = entry.name;
    // A never named entry has no end mark to drop, and remove_suffix on an empty view is
    // undefined.
    if (!name.empty()) name.remove_suffix(1);
    return name;
}

void markEntryChanged(SpeedDialDirectory& directory, int index) {
    if (index <= PART_ONE_LAST)
        directory.directoryChanged = true;
    else
        directory.phoneBookChanged = true;
}

// The table must already have 401 elements, as the indexes are not checked here.
void fillDefaultPhoneBook(SpeedDialDirectory& directory) {
    struct Row {
        const char* number;
        const char* name;
    };
    static const Row rows[] = {
        {"11833", "Telefonauskunft"},        {"11880", "Telefonauskunft"},
        {"116117", "Ärztlicher Notdienst"},  {"116116", "Sperr-Notruf Karten"},
        {"08001110111", "Telefonseelsorge"}, {"08003301000", "Störungsannahme"},
    };
    int index = PHONE_BOOK_FIRST;
    for (const Row& row : rows) {
        SpeedDialEntry& entry = directory.entries[index++];
        entry.number = row.number;
        // Adding the char appends a real NUL to the string; a C string's own terminator would not
        // become part of the name.
        entry.name = cp437(row.name) + NAME_END;
    }
    for (; index <= SPEED_DIAL_ENTRIES; ++index) directory.entries[index] = {};
}

void releaseDirectory(SpeedDialDirectory& directory) {
    directory.entries.clear();
    directory.entries.shrink_to_fit();
    directory.directoryParts = 0;
}

}  // namespace rz
