/*
 * Tests the speed dial editor on two levels: first its rules as plain functions on prefixes,
 * names, wildcards and project digits, then whole sessions on a headless screen. A session test
 * fills the directory, queues keys and inspections in the order they should happen, and then opens
 * the editor, which works through the script before it returns. Names come from a replaced input
 * window, while changes are read from the directory, the configuration and the entry store. Entry
 * 1 has code 100, so a code is the entry's index plus 99.
 */
#include "directory/directory_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/support/headless_ui.h"
#include "ui/key_codes.h"
#include "ui/window.h"

namespace rz {
namespace {

// Built by count, because a "\0" literal would convert to an empty string. Names in the directory
// end with this mark, even empty ones.
const std::string NUL(1, '\0');

TEST(DirectoryEditorRules, TrunkPrefixes) {
    // Two steps in sequence: more than 7 characters without a leading 0 get one, then more than 11
    // characters whose second is not 0 get another. So 12345678901 grows to 12 characters and then
    // to 13, while a number already starting with 00 stays as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"1234567", "1234567"},            // 7 characters: unchanged
        {"12345678", "012345678"},         // longer than 7, no leading 0
        {"012345678", "012345678"},        // already has it
        {"1234567890", "01234567890"},     // 11 after the first 0: no second
        {"12345678901", "0012345678901"},  // 12 after the first 0, second character 1
        {"123456789012", "00123456789012"},
        {"0123456789012", "00123456789012"},
        {"00123456789012", "00123456789012"},
        {"", ""},
    };
    for (const auto& [given, expected] : cases) EXPECT_EQ(numberWithTrunkPrefix(given), expected);
}

TEST(DirectoryEditorRules, NameFromInput) {
    const std::string long35 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678";
    // A leading end mark is dropped, one inside the text becomes a blank, and the result is cut to
    // 29 characters before a single new mark is added.
    const std::pair<std::string, std::string> cases[] = {
        {"Zentrale", "Zentrale" + NUL},
        {"Zentrale" + NUL, "Zentrale" + NUL},  // proposal kept
        {"", NUL},
        {NUL, NUL},
        {NUL + "Neu", "Neu" + NUL},  // the old empty name stood in front
        {long35, long35.substr(0, 29) + NUL},
        {"Alt" + NUL + " Neu", "Alt  Neu" + NUL},  // typed behind the old name's end mark
    };
    for (const auto& [answer, name] : cases) EXPECT_EQ(nameFromInput(answer), name);
}

TEST(DirectoryEditorRules, EachXExtendsTheWildcardRunToTheLeft) {
    std::vector<std::string> seen;
    std::string number = "4567";
    // The result is fed into the next press. After four presses the number is all wildcards, and
    // the fifth must leave it unchanged.
    for (int press = 0; press < 5; ++press) seen.push_back(number = extendWildcard(number));
    EXPECT_EQ(seen, (std::vector<std::string>{"456x", "45xx", "4xxx", "xxxx", "xxxx"}));
}

TEST(DirectoryEditorRules, ProjectDigits) {
    struct Case {
        int current, digit, project;
        bool tooMany;
    };
    // A digit is appended to a one-digit project, so 1 and 2 give 12. A two-digit project starts
    // over with the new digit, so 12 and 3 give 3. A result above 25 gives project 0 and sets
    // tooMany, as 3 and 1 do with 31.
    const Case cases[] = {
        {0, 1, 1, false},  {1, 2, 12, false}, {12, 3, 3, false}, {3, 1, 0, true},
        {2, 5, 25, false}, {2, 6, 0, true},   {25, 0, 0, false}, {9, 9, 0, true},
    };
    for (const Case& c : cases) {
        // Reset for each case, so a flag raised by an earlier case cannot leak into this one.
        bool tooMany = false;
        EXPECT_EQ(projectAfterDigit(c.current, c.digit, tooMany), c.project)
            << c.current << c.digit;
        EXPECT_EQ(tooMany, c.tooMany);
    }
}

const std::string ESC_ANSWER = "\x1b";

// Fixture for the session tests. The context holds references to the directory, configuration and
// store, so these are declared before it, and tests can change them up to the moment the editor
// opens.
struct DirectoryEditor : ::testing::Test {
    HeadlessUi h;
    SpeedDialDirectory directory;
    ConfigState config;
    EntryStore store;
    std::vector<std::string> prompts, proposals;
    // Returned by the input window, in order; ESC_ANSWER stands for Esc.
    std::vector<std::string> answers;
    SpeedDialEditContext context{directory, config, store,
                                 [this](Ui&, std::string_view proposal, std::string_view prompt) {
                                     proposals.emplace_back(proposal);
                                     prompts.emplace_back(prompt);
                                     // Copied before the erase, which would leave a reference
                                     // dangling. A test must queue one answer for each name prompt
                                     // it provokes, as front() needs a non-empty list.
                                     const std::string answer = answers.front();
                                     answers.erase(answers.begin());
                                     // Esc hands back the untouched proposal with the second
                                     // member set, so the editor has to look at that member and
                                     // not at the text.
                                     if (answer == ESC_ANSWER)
                                         return InputAnswer{std::string(proposal), true};
                                     return InputAnswer{answer};
                                 },
                                 nullptr};

    DirectoryEditor() {
        // One place more than there are entries, because index 0 is not used.
        directory.entries.assign(SPEED_DIAL_ENTRIES + 1, {});
        // 3 shows both parts of the directory, codes 100 to 499; 2 shows the second part alone,
        // from code 300.
        directory.directoryParts = 3;
    }

    // Keys and inspections must be queued before this call and end with q or Esc, since the
    // session is over when it returns.
    void open(std::string_view number) { editSpeedDial(h.ui, context, 0, number); }

    /// The list line of the view row (1 = the first row of the list).
    std::string listRow(int row) const { return screenRow(h.ui, 6 + row, 9, 70); }

    /// The code shown on the highlighted line, read while the editor waits.
    std::string highlightedCode() const {
        // A background colour has only three bits, so highlight colour 14 appears as 14 & 7 = 6.
        // Columns 12 to 14 hold the three digits of the code.
        for (int row = 7; row <= 19; ++row)
            if ((attributeAt(h.ui, 9, row) >> 4) == (14 & 7)) return screenRow(h.ui, row, 12, 14);
        return "none";
    }
};

TEST_F(DirectoryEditor, SingleDigitNumberOpensNothing) {
    bool shown = false;
    h.backend.inspect(
        [&] { shown = findOnScreen(h.ui, "[15] Auswahl trifft keine gültige Rufnummer").found(); });
    // Closes the message. No editor key follows, because the editor window must not open at all.
    h.backend.type(" ");
    open("5");
    EXPECT_TRUE(shown);
    EXPECT_EQ(windowDepth(h.ui), 0);
}

TEST_F(DirectoryEditor, WindowAndListLines) {
    directory.entries[1] = {"0301234", "Zentrale" + NUL};
    config.record.speedDialProject[1] = 7;
    std::string screen;
    h.backend.inspect([&] { screen = screenText(h.ui, 2, 20); });
    h.backend.type("q");
    open("0999");  // not in the directory: the editor opens at #100
    EXPECT_EQ(screen,
              "  ╔═════════════════════════╡ Kurzwahlverzeichnis ╞═════════════════════════╗\n"
              "  ║                                                                         ║\n"
              "  ║      Eintrag auswählen und öffnen mit <Einfg> bzw <Shift>+<Einfg>       ║\n"
              "  ║    Ende mit <Q> oder <Esc>. x für Rufnummerwildcard. Hilfe mit <F1>.    ║\n"
              "  ║                                                                         ║\n"
              "  ║       #100                       Zentrale            0301234  P 7       ║\n"
              "  ║       #101                                                    ---       ║\n"
              "  ║       #102                                                    ---       ║\n"
              "  ║       #103                                                    ---       ║\n"
              "  ║       #104                                                    ---       ║\n"
              "  ║       #105                                                    ---       ║\n"
              "  ║       #106                                                    ---       ║\n"
              "  ║       #107                                                    ---       ║\n"
              "  ║       #108                                                    ---       ║\n"
              "  ║       #109                                                    ---       ║\n"
              "  ║       #110                                                    ---       ║\n"
              "  ║                                                                         ║\n"
              "  ║                                                                         ║\n"
              "  ╚═════════════════════════════════════════════════════════════════════════╝\n");
    EXPECT_EQ(windowDepth(h.ui), 0);
}

TEST_F(DirectoryEditor, OpensAtTheMatchingEntryAndMoves) {
    directory.entries[250].number = "4567";
    std::vector<std::string> codes;
    // Queues a look instead of taking one: the code is read when the script reaches this point,
    // between the keys around it.
    const auto look = [&] { h.backend.inspect([&] { codes.push_back(highlightedCode()); }); };
    look();
    for (uint8_t scan :
         {SCAN_UP, SCAN_HOME, SCAN_UP, SCAN_PGDN, SCAN_PGUP, SCAN_END, SCAN_DOWN, SCAN_PGUP}) {
        h.backend.extendedKey(scan);
        look();
    }
    h.backend.type("\x1b");
    // The stored 4567 is found because the given number ends with it, so the editor starts on
    // entry 250, code 349. From there Up at 100 and Down at 499 stay put, and a page moves by 10.
    open("0994567");
    EXPECT_EQ(codes, (std::vector<std::string>{"349", "348", "100", "100", "110", "100", "499",
                                               "499", "489"}));
}

TEST_F(DirectoryEditor, PartTwoAloneNeverShowsPartOne) {
    directory.directoryParts = 2;
    std::vector<std::string> codes;
    h.backend.inspect([&] { codes.push_back(highlightedCode()); });
    // The highlight is already on the first line shown; moving up must not scroll into codes below
    // 300.
    h.backend.extendedKey(SCAN_UP);
    h.backend.inspect([&] { codes.push_back(listRow(1).substr(0, 6)); });
    h.backend.type("q");
    open("0999");
    EXPECT_EQ(codes, (std::vector<std::string>{"300", "   300"}));
}

TEST_F(DirectoryEditor, XFivePressesOnAPhoneBookEntry) {
    directory.entries[250].number = "4567";
    // Upper and lower case work alike. The number has four digits, so the fifth press finds
    // nothing left to replace.
    h.backend.type("xXxxx");
    std::string line;
    h.backend.inspect([&] { line = listRow(3); });
    h.backend.type("q");
    open("4567");
    EXPECT_EQ(directory.entries[250].number, "xxxx");
    // The number column is 18 wide and right-aligned: 14 blanks and 4 wildcards.
    EXPECT_EQ(line.substr(38, 18), std::string(14, ' ') + "xxxx");
    EXPECT_TRUE(directory.phoneBookChanged);
    EXPECT_FALSE(directory.directoryChanged);
}

TEST_F(DirectoryEditor, XInPartOneIsRefused) {
    // Entry 5 is code 104 and so lies in the first part, where wildcards are not allowed.
    directory.entries[5].number = "4567";
    bool shown = false;
    h.backend.type("x");
    h.backend.inspect([&] {
        shown = findOnScreen(h.ui, "[16] Wildcards sind nur im 2. Teil der KWZ möglich").found();
    });
    // The blank closes the message and q then leaves the editor.
    h.backend.type(" q");
    open("4567");
    EXPECT_TRUE(shown);
    EXPECT_EQ(directory.entries[5].number, "4567");
    EXPECT_FALSE(directory.phoneBookChanged);
}

TEST_F(DirectoryEditor, ProjectDigits) {
    directory.entries[5].number = "4567";
    std::vector<int> projects;
    const auto look = [&] {
        h.backend.inspect([&] { projects.push_back(config.record.speedDialProject[5]); });
    };
    bool message = false;
    h.backend.type("1");
    look();
    h.backend.type("2");
    look();
    // A third digit does not make 123; the project starts over at 3.
    h.backend.type("3");
    look();
    // 31 is above 25, so the message appears and the project falls back to 0. The 4 typed later
    // then counts as a first digit.
    h.backend.type("1");
    h.backend.inspect(
        [&] { message = findOnScreen(h.ui, "[36] Maximal 25 Projekte zugelassen").found(); });
    h.backend.type(" ");
    look();
    h.backend.type("4q");
    open("4567");
    EXPECT_EQ(projects, (std::vector<int>{1, 12, 3, 0}));
    EXPECT_TRUE(message);
    EXPECT_EQ(config.record.speedDialProject[5], 4);
    EXPECT_TRUE(config.configChanged);
}

TEST_F(DirectoryEditor, DigitsNeedANumberOrAName) {
    // The given number is not in the directory, so the editor stands on the free entry 1. The
    // digit must be ignored there, and the configuration must not be marked as changed.
    h.backend.type("5q");
    open("4567");
    EXPECT_EQ(config.record.speedDialProject[1], 0);
    EXPECT_FALSE(config.configChanged);
}

TEST_F(DirectoryEditor, ShiftInsProposesTheTrunkPrefixAndAsks) {
    directory.entries[7] = {"12345678", "Alt" + NUL};
    bool asked = false;
    // With Shift the number gets its trunk prefix, 12345678 becoming 012345678. That differs from
    // the stored number, so the overwrite question comes before the name prompt.
    h.backend.extendedKey(SCAN_INS, SHIFT_LEFT);
    h.backend.inspect([&] {
        asked = findOnScreen(h.ui, "Rufnummer neu zuordnen/überschreiben [J/N] ?").found();
    });
    // The j answers the question; the name window takes its text from answers, not from the keys,
    // so q already goes to the editor.
    h.backend.type("jq");
    answers = {"Alt" + NUL};
    open("12345678");
    EXPECT_TRUE(asked);
    // The prompt reaches the window in code page 437, so the expected text with its umlaut has to
    // be converted too.
    EXPECT_EQ(prompts, (std::vector<std::string>{cp437("Zuordnung für Rufnummer: 012345678")}));
    EXPECT_EQ(proposals, (std::vector<std::string>{"Alt" + NUL}));
    EXPECT_EQ(directory.entries[7].number, "012345678");
    EXPECT_TRUE(directory.directoryChanged);
}

TEST_F(DirectoryEditor, EscOnTheNameKeepsNumberAndName) {
    directory.entries[7] = {"12345678", "Alt" + NUL};
    h.backend.extendedKey(SCAN_INS, SHIFT_LEFT);
    h.backend.type("jq");
    // The overwrite was already confirmed, yet Esc at the name must also drop the new number, so
    // the entry changes as a whole or not at all.
    answers = {ESC_ANSWER};
    open("12345678");
    EXPECT_EQ(prompts.size(), 1u);
    EXPECT_EQ(directory.entries[7].number, "12345678");
    EXPECT_EQ(directory.entries[7].name, "Alt" + NUL);
}

TEST_F(DirectoryEditor, DeclinedOverwriteKeepsTheEntry) {
    directory.entries[7] = {"301234", "Alt" + NUL};
    h.backend.extendedKey(SCAN_INS);  // the given 0301234 differs from the stored number
    h.backend.type("nq");
    open("0301234");
    // No name may be asked for after n, which is also why no answer is queued.
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(directory.entries[7].number, "301234");
}

TEST_F(DirectoryEditor, InsOnAFreeEntryAsksOnlyForTheNameAndIndexesTheStore) {
    StoredEntry charge;
    charge.record.number = "0301234";
    store.entries.push_back(charge);
    // Holds indexes into entries, so the one stored charge is the first visible one.
    store.visible = {0};
    h.backend.extendedKey(SCAN_DOWN);
    h.backend.extendedKey(SCAN_INS);
    h.backend.type("q");
    answers = {"Zentrale"};
    // With an empty number text the editor takes the number from the selected charge. A free entry
    // is filled without the overwrite question, and the charge is then linked to entry 2.
    editSpeedDial(h.ui, context, 1, "");
    EXPECT_EQ(directory.entries[2].number, "0301234");
    EXPECT_EQ(directory.entries[2].name, "Zentrale" + NUL);
    EXPECT_EQ(proposals, (std::vector<std::string>{""}));
    EXPECT_EQ(store.entries[0].directoryIndex, 2);
}

TEST_F(DirectoryEditor, CopyAndTwoExchangesSwapEntriesWithTheirProjects) {
    directory.entries[1] = {"111", "Eins" + NUL};
    directory.entries[2] = {"222", "Zwei" + NUL};
    config.record.speedDialProject[1] = 3;
    std::string afterFirstExchange;
    // Key values carry the scan code in the high byte and the character in the low byte; Ctrl+C is
    // character 3 and Ctrl+V is 0x16.
    h.backend.key(0x2E03);  // Ctrl+C on #100
    h.backend.extendedKey(SCAN_DOWN);
    h.backend.key(0x2F16);  // Ctrl+V: #101 takes the clipboard, the clipboard takes #101
    h.backend.inspect([&] {
        // Read between the two exchanges: both entries hold 111 here, and 222 exists only in the
        // clipboard until the second Ctrl+V puts it into entry 1.
        afterFirstExchange = directory.entries[1].number + "/" + directory.entries[2].number;
    });
    h.backend.extendedKey(SCAN_UP);
    h.backend.key(0x2F16);
    h.backend.type("q");
    open("0999");
    EXPECT_EQ(afterFirstExchange, "111/111");
    EXPECT_EQ(directory.entries[1].number, "222");
    EXPECT_EQ(directory.entries[1].name, "Zwei" + NUL);
    EXPECT_EQ(directory.entries[2].number, "111");
    EXPECT_EQ(config.record.speedDialProject[1], 0);
    // The project travels with the entry through the clipboard, so the configuration changes as
    // well as the directory.
    EXPECT_EQ(config.record.speedDialProject[2], 3);
    EXPECT_TRUE(directory.directoryChanged);
    EXPECT_TRUE(config.configChanged);
}

TEST_F(DirectoryEditor, EmptyClipboardChangesNothing) {
    directory.entries[1] = {"111", "Eins" + NUL};
    // Nothing was copied before, so an exchange here would wipe the entry.
    h.backend.key(0x2F16);
    h.backend.type("q");
    open("0999");
    EXPECT_EQ(directory.entries[1].number, "111");
    EXPECT_FALSE(directory.directoryChanged);
    EXPECT_FALSE(config.configChanged);
}

TEST_F(DirectoryEditor, DelInThePhoneBookAndPrefixKeys) {
    directory.entries[250] = {"4567", "Vier" + NUL};
    directory.entries[251] = {"5678", "Fünf" + NUL};
    config.record.speedDialProject[250] = 9;
    h.backend.extendedKey(SCAN_DEL);
    h.backend.extendedKey(SCAN_DOWN);
    // Two plus keys lead from 5678 to 005678, and the minus key takes one zero away again.
    h.backend.type("++-q");
    open("4567");
    EXPECT_EQ(directory.entries[250].number, "");
    EXPECT_EQ(directory.entries[250].name, NUL);
    EXPECT_EQ(config.record.speedDialProject[250], 0);
    EXPECT_EQ(directory.entries[251].number, "05678");
    EXPECT_TRUE(directory.phoneBookChanged);
    EXPECT_FALSE(directory.directoryChanged);
    // Deleting the entry also cleared its project, which is kept in the configuration and not in
    // the directory.
    EXPECT_TRUE(config.configChanged);
}

}  // namespace
}  // namespace rz
