#pragma once
// The speed-dial directory: entries 1..200 are the PBX's own speed-dial numbers (the ".KWZ"
// file of the PBX maker's configuration program), entries 201..400 the program's phone book
// (the ".KW2" file of the same base name).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rz {

constexpr int SPEED_DIAL_ENTRIES = 400;
constexpr int PART_ONE_LAST = 200;          // entries 1..200: the PBX's speed-dial directory
constexpr int PHONE_BOOK_FIRST = 201;       // entries 201..400: the phone book
constexpr int SPEED_DIAL_CODE_OFFSET = 99;  // entry k is shown as the code k + 99
constexpr size_t NUMBER_CAPACITY = 16;
constexpr size_t NAME_CAPACITY = 30;  // including the final NUL
constexpr size_t LOCAL_AND_BLOCKED_SIZE = 240;
constexpr char WILDCARD = 'x';
constexpr char NAME_END = '\0';

// Bits of directoryParts.
constexpr int PART_ONE = 1;
constexpr int PART_TWO = 2;

struct SpeedDialEntry {
    std::string number;  // at most 16 characters; empty = free entry
    std::string name;    // at most 30 characters whose last one is NUL; "" = never named
};

struct SpeedDialDirectory {
    /// entries[k] is entry k (1..400); entries[0] is unused. Empty while there is no table.
    std::vector<SpeedDialEntry> entries;
    int directoryParts = 0;         // 0 none, 1 part 1, 2 part 2, 3 both
    std::string directoryBaseName;  // file name without extension, at most 40 characters
    std::string directoryHeader;    // header text of the ".KWZ" file, without its NUL
    std::array<uint8_t, LOCAL_AND_BLOCKED_SIZE> localAndBlockedNumbers{};  // carried through
    bool directoryChanged = false;                                         // entries 1..200 changed
    bool phoneBookChanged = false;  // entries 201..400 changed
};

/// The entries the lookup and the editor work on. first > last when no part is present.
struct EntryRange {
    int first = 1;
    int last = 0;
};
EntryRange entryRange(int directoryParts);

/// The ".KWZ" header of a new file for the PBX model (0 Euracom, 1 Maxima, 2 Integral,
/// 3 ISDN 200x; other values are treated as 0, the configuration's default).
std::string_view headerForModel(int pbxModel);

/// The name as shown: without its last character (the NUL end mark).
std::string_view visibleName(const SpeedDialEntry& entry);

/// Sets directoryChanged for entries 1..200 and phoneBookChanged for entries 201..400.
void markEntryChanged(SpeedDialDirectory& directory, int index);

/// Entries 201..206 get the built-in rows, entries 207..400 are emptied.
void fillDefaultPhoneBook(SpeedDialDirectory& directory);

/// Frees the table; lookups then find nothing.
void releaseDirectory(SpeedDialDirectory& directory);

}  // namespace rz
