/*
 * Checks how a dialled number is matched against the speed-dial table and how the directory code
 * uses the match. Table cases go through both lookupNumber and NumberMatcher::find, and a random
 * test holds the two to the same answer, so a matching rule has to change in both together. The
 * later tests follow the result onward: buildDirectoryIndex stores the found index in stored
 * entries, and substitutedName turns an index and a number into the name for a list. Index 0 means
 * no match throughout.
 */
#include "directory/number_lookup.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "directory/directory_index.h"
#include "directory/name_substitution.h"
#include "tests/support/recording_reporter.h"

namespace rz {
namespace {

// The table gets one slot more than there are entries, so an entry's index is its position and
// slot 0 stays blank. The list is taken by value, which lets its strings be moved out without
// touching the caller's copy. Indexes must lie inside the table because operator[] does not check
// them.
SpeedDialDirectory directoryWith(std::vector<std::pair<int, std::string>> numbers,
                                 int parts = PART_ONE | PART_TWO) {
    SpeedDialDirectory directory;
    directory.entries.assign(SPEED_DIAL_ENTRIES + 1, {});
    directory.directoryParts = parts;
    for (auto& [index, number] : numbers) directory.entries[index].number = std::move(number);
    return directory;
}

struct LookupCase {
    const char* what;
    std::vector<std::pair<int, std::string>> entries;
    int parts;
    std::string number;
    uint16_t expected;  // 0 = not found
    // The number's digits that fall on an x, from left to right: 4x6x against 994567 lines up with
    // 4567 and gives 57. Empty on a miss or when the entry has no x.
    std::string wildcardDigits;
};

TEST(NumberLookup, Cases) {
    const int both = PART_ONE | PART_TWO;
    // An entry matches when the number ends in it, after leading zeros are dropped on both sides
    // and leading blanks from the number. Something made up only of zeros keeps one 0, so entry 00
    // matches 000. The order of the entries in the table decides between several matches, not
    // their length.
    const std::vector<LookupCase> cases = {
        {"plain end match", {{3, "4567"}}, both, "04567", 3, ""},
        {"longer dialled number", {{3, "4567"}}, both, "0994567", 3, ""},
        {"entry loses its leading zeros", {{3, "004567"}}, both, "4567", 3, ""},
        {"different end", {{3, "4567"}}, both, "4568", 0, ""},
        {"single 0 matches any number ending in 0", {{7, "0"}}, both, "12340", 7, ""},
        {"single 0 does not match other ends", {{7, "0"}}, both, "12345", 0, ""},
        {"leading blanks and zeros dropped", {{3, "4567"}}, both, "  04567", 3, ""},
        {"entry as long as the stripped number", {{3, "4567"}}, both, "  004567", 3, ""},
        {"empty number finds nothing", {{3, "4567"}, {4, "0"}}, both, "", 0, ""},
        {"zeros and blanks reduce to 0", {{3, "5"}, {4, "0"}}, both, " 0 00", 4, ""},
        {"entry 00 counts as 0", {{3, "00"}, {5, "1"}}, both, "000", 3, ""},
        {"entry longer than the number", {{3, "34567"}}, both, "4567", 0, ""},
        {"lowest index wins over longest match",
         {{5, "34567"}, {3, "4567"}},
         both,
         "034567",
         3,
         ""},
        {"lowest index wins, other order", {{3, "34567"}, {5, "4567"}}, both, "034567", 3, ""},
        {"part 1 not searched without it", {{3, "4567"}, {250, "4567"}}, PART_TWO, "4567", 250, ""},
        {"part 1 only", {{3, "4567"}, {250, "4567"}}, PART_ONE, "4567", 3, ""},
        {"part 2 not searched without it", {{250, "4567"}}, PART_ONE, "4567", 0, ""},
        {"no parts", {{3, "4567"}}, 0, "4567", 0, ""},
        {"wildcard digits", {{250, "45xx"}}, both, "04567", 250, "67"},
        {"wildcard in the middle", {{250, "4x6x"}}, both, "994567", 250, "57"},
        {"all wildcards", {{250, "xxxx"}}, both, "1234567", 250, "4567"},
        {"wildcard needs the digits", {{250, "45xx"}}, both, "456", 0, ""},
        {"only the first 16 characters count",
         {{3, "7"}},
         both,
         "1234567890123456"
         "7",
         0,
         ""},
        {"16th character still counts", {{3, "6"}}, both, "1234567890123456", 3, ""},
        {"empty entries are skipped", {{2, ""}, {3, "4567"}}, both, "4567", 3, ""},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SpeedDialDirectory directory = directoryWith(c.entries, c.parts);
        uint16_t index = 0;
        // Filled beforehand to show that lookupNumber resets the digits itself, on a miss too.
        std::string digits = "stale";
        const bool found = lookupNumber(directory, c.number, index, &digits);
        EXPECT_EQ(found, c.expected != 0);
        // The index is compared only after a hit; what it holds after a miss is not part of this
        // check.
        if (found) {
            EXPECT_EQ(index, c.expected);
        }
        EXPECT_EQ(digits, c.wildcardDigits);
        EXPECT_EQ(NumberMatcher(directory).find(c.number), c.expected);
    }
}

// Both part bits are set but the entries were never assigned, so the bits alone must not lead the
// lookup into the table.
TEST(NumberLookup, WithoutTableNothingIsFound) {
    SpeedDialDirectory directory;
    directory.directoryParts = PART_ONE | PART_TWO;
    uint16_t index = 0;
    EXPECT_FALSE(lookupNumber(directory, "4567", index));
    EXPECT_EQ(NumberMatcher(directory).find("4567"), 0);
}

TEST(NumberLookup, MatcherAgreesWithLookupOnRandomData) {
    // The fixed seed repeats the same sequence in each run, so a disagreement can be reproduced.
    std::mt19937 random(7);
    const auto text = [&](const char* alphabet, int maxLength) {
        // The length runs from 0 to maxLength inclusive, so empty entries and empty numbers can
        // come up.
        std::string s(random() % (maxLength + 1), ' ');
        const size_t size = std::char_traits<char>::length(alphabet);
        for (char& c : s) c = alphabet[random() % size];
        return s;
    };
    SpeedDialDirectory directory = directoryWith({});
    // Entries above PART_ONE_LAST may contain x, those up to it do not. Few different digits and
    // short texts make matches, and several matches for one number, frequent.
    for (int i = 1; i <= SPEED_DIAL_ENTRIES; ++i)
        directory.entries[i].number = text(i > PART_ONE_LAST ? "0012x" : "00123", 5);
    // 0 to 3 covers the four combinations of the two part bits.
    for (int parts = 0; parts <= 3; ++parts) {
        directory.directoryParts = parts;
        // Built anew after the parts change, so the comparison does not rest on a matcher noticing
        // later changes to its directory.
        const NumberMatcher matcher(directory);
        for (int n = 0; n < 2000; ++n) {
            // Up to 18 characters, to go past the 16 that count.
            const std::string number = text("0 123", 18);
            uint16_t index = 0;
            const bool found = lookupNumber(directory, number, index);
            ASSERT_EQ(matcher.find(number), found ? index : 0) << '"' << number << '"';
        }
    }
}

TEST(DirectoryIndex, EveryStoredEntryGetsItsIndex) {
    const SpeedDialDirectory directory = directoryWith({{3, "4567"}, {250, "12xx"}});
    EntryStore store;
    for (const char* number : {"04567", "", "991299", "0815"}) {
        StoredEntry entry;
        entry.record.number = number;
        // A leftover index, which must become 0 where nothing matches, as for the empty number and
        // 0815.
        entry.directoryIndex = 77;
        store.entries.push_back(entry);
    }
    RecordingReporter reporter;
    buildDirectoryIndex(reporter, directory, store, false);  // small store: no progress
    std::vector<uint16_t> indexes;
    for (const StoredEntry& entry : store.entries) indexes.push_back(entry.directoryIndex);
    EXPECT_EQ(indexes, (std::vector<uint16_t>{3, 0, 250, 0}));
    EXPECT_TRUE(reporter.reports.empty());
}

TEST(DirectoryIndex, SlowMachineShowsProgressForLargerStores) {
    const SpeedDialDirectory directory = directoryWith({{3, "4567"}});
    EntryStore store;
    // With 21 entries the slow case shows one mark for each; the four entries of the test before,
    // also with cpuFast false, show none.
    store.entries.resize(21);
    for (bool cpuFast : {true, false}) {
        RecordingReporter reporter;
        buildDirectoryIndex(reporter, directory, store, cpuFast);
        std::vector<std::string> expected;
        if (!cpuFast) {
            expected = {"line ", "line Einen Moment bitte..."};
            expected.insert(expected.end(), 21, "mark .");
            expected.push_back("line ");
        }
        EXPECT_EQ(reporter.reports, expected) << "cpuFast " << cpuFast;
    }
}

// The digits shorten the name, but the dash does not count. With a width of 20 and the two digits
// 34, the name keeps 18 characters and the result has 21. Without digits the default width leaves
// 17 characters.
TEST(NameSubstitution, NameAndWildcardDigitsFitTheListField) {
    SpeedDialDirectory directory = directoryWith({{3, "4567"}, {250, "12xx"}, {251, "9xxxx"}});
    // Stored names carry their NUL as last character; it must not appear in the substituted name.
    directory.entries[3].name = std::string("Stadtwerke Service Nord") + '\0';
    directory.entries[250].name = std::string("Stadtwerke Service Nord") + '\0';
    directory.entries[251].name = std::string("Amt") + '\0';
    EXPECT_EQ(substitutedName(directory, 3, "04567"), "Stadtwerke Servic");
    EXPECT_EQ(substitutedName(directory, 250, "991234"), "Stadtwerke Serv-34");
    EXPECT_EQ(substitutedName(directory, 251, "0992345"), "Amt-2345");
    EXPECT_EQ(substitutedName(directory, 250, "991234", 20), "Stadtwerke Service-34");
    directory.entries[3].name.clear();  // never named
    EXPECT_EQ(substitutedName(directory, 3, "04567"), "");
    EXPECT_EQ(substitutedName(directory, 0, "04567"), "");
}

}  // namespace
}  // namespace rz
