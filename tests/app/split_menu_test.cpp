/*
 * Drives the split menu with scripted input and checks the screen and the files left in the test
 * folder. A test queues keys, clicks and look() callbacks in the order the menu will meet them,
 * then calls runSplitMenu(), which works through that queue, so a callback sees the screen at its
 * place in the script and a missing or surplus key shifts what follows. Charge files are compared
 * byte by byte with the images of the expected records. program.split outlives a run, so a second
 * run in the same test starts with the mode already chosen. The date comparison is tested without
 * the menu.
 */
#include "app/split_menu.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/charge_split.h"
#include "charges/filter_bounds.h"
#include "platform/dos_file.h"
#include "tests/app/menu_fixture.h"
#include "tests/charges/charge_fixture.h"
#include "ui/key_codes.h"

namespace rz {
namespace {

constexpr int MENU_LEFT = 17, MENU_RIGHT = 63;
constexpr int WINDOW_LEFT = 10, WINDOW_RIGHT = 70;  // the windows of the split functions
// Follows from MENU_LEFT and the menu text: 38 characters stand before AUS or EIN, and 17 + 38 =
// 55. It has to move with either of them.
constexpr int STATE_COLUMN = 55;
// Expected for the state text of the chosen mode, whether that text is EIN or a deletion date.
constexpr uint8_t ACTIVE_VALUE = 0x74;

// The arguments run type, subscriber, day, month, year counted from 1900, hour and minute. JAN98
// and JAN99 share month and subscriber but differ in year and call type, so a test can tell
// whether a split joins them and whether a filter parts them.
const ChargeEntry JAN98 = entryAt(CallType::Outgoing, 21, 10, 1, 98, 9, 0, 100);
const ChargeEntry MAR98 = entryAt(CallType::Outgoing, 22, 3, 3, 98, 9, 0, 200);
const ChargeEntry JAN99 = entryAt(CallType::Incoming, 21, 20, 1, 99, 9, 0);
// Subscriber 255 gets no file of its own when splitting by subscriber.
const ChargeEntry AVA = entryAt(CallType::Outgoing, 255, 4, 3, 98, 9, 0, 300);

class SplitMenuTest : public MenuTest {
  protected:
    std::string menuRow(int row) const { return area(row, MENU_LEFT, MENU_RIGHT); }
    std::string windowRow(int row) const { return area(row, WINDOW_LEFT, WINDOW_RIGHT); }
};

// One mode at most is on: choosing [F] switches [M] back to AUS. Leaving with Esc also drops the
// choice made before it.
TEST_F(SplitMenuTest, ShowsTheModesAndTheSelection) {
    loadEntries("A.GEB", {JAN98});
    look([&] {
        EXPECT_EQ(menuRow(7), "");
        EXPECT_EQ(menuRow(8), "   [M] - Nach Monaten splitten        AUS");
        EXPECT_EQ(menuRow(9), "   [T] - Nach Teilnehmer splitten     AUS");
        EXPECT_EQ(menuRow(10), "   [L] - Löschen vor Datum            AUS");
        EXPECT_EQ(menuRow(11), "   [F] - Gefilterte Daten speichern   AUS");
        EXPECT_EQ(menuRow(12), "   [-] - Keine Aufteilung");
        EXPECT_EQ(menuRow(14), "         Bitte Auswahl treffen.");
        EXPECT_EQ(menuRow(15), "         Ausführung mit ◄─┘");
        EXPECT_TRUE(findOnScreen(ui, "Splitt - Menü").found());
    });
    backend.type("m");
    look([&] {
        EXPECT_EQ(menuRow(8), "   [M] - Nach Monaten splitten        EIN");
        EXPECT_EQ(attributeAt(ui, STATE_COLUMN, 8), ACTIVE_VALUE);
    });
    // Click rows count from 0 and screen rows from 1, so row 10 here is the line read as
    // menuRow(11).
    backend.leftClick(30, 10);  // [F]
    look([&] {
        EXPECT_EQ(menuRow(8), "   [M] - Nach Monaten splitten        AUS");
        EXPECT_EQ(menuRow(11), "   [F] - Gefilterte Daten speichern   EIN");
    });
    backend.type("\x1b");  // Esc selects none and leaves
    runSplitMenu(program);
    EXPECT_EQ(program.split.mode, SplitMode::None);
    EXPECT_EQ(windowDepth(ui), 0);
}

// The blank closes the help and must not reach the menu. Had the menu ended together with the
// help, the Esc would still be queued and pendingEvents() would not be 0.
TEST_F(SplitMenuTest, F1ShowsTheHelpAndTheMenuStays) {
    loadEntries("A.GEB", {JAN98});
    backend.extendedKey(SCAN_F1);
    look([&] { EXPECT_TRUE(findOnScreen(ui, "Splitt - Hilfe").found()); });
    backend.type(" ");
    look([&] { EXPECT_EQ(menuRow(8), "   [M] - Nach Monaten splitten        AUS"); });
    backend.type("\x1b");
    runSplitMenu(program);
    EXPECT_EQ(backend.pendingEvents(), 0);
}

// The month alone picks the file, so January 1998 and January 1999 both land in SP_M1.GEB, in the
// order of the source file. The source itself stays as it was.
TEST_F(SplitMenuTest, ByMonthsCollectsEveryYearOfAMonth) {
    loadEntries("A.GEB", {JAN98, MAR98, JAN99});
    const std::string original = folder.read("A.GEB");
    backend.type("M\r");
    // Each dot is one record written: two for January, none for February, one for March. The
    // twelve months fill rows 8 to 19, which puts the prompt on row 20.
    look([&] {
        EXPECT_EQ(windowRow(5), "");
        EXPECT_EQ(windowRow(6), "Teile auf nach Monaten:");
        EXPECT_EQ(windowRow(8), "F: SP_M1.GEB ..");
        EXPECT_EQ(windowRow(9), "F: SP_M2.GEB");
        EXPECT_EQ(windowRow(10), "F: SP_M3.GEB .");
        EXPECT_EQ(windowRow(20), "Weiter mit beliebiger Taste...");
    });
    backend.type(" ");
    runSplitMenu(program);
    EXPECT_EQ(folder.read("SP_M1.GEB"), imageOf(JAN98) + imageOf(JAN99));
    EXPECT_EQ(folder.read("SP_M3.GEB"), imageOf(MAR98));
    // A month without records is listed on the screen, yet its empty file is erased again, so
    // February has a row above but no file here.
    for (const int m : {2, 4, 5, 6, 7, 8, 9, 10, 11, 12})
        EXPECT_FALSE(folder.exists(splitFileName("SP_M", m))) << m;
    EXPECT_EQ(folder.read("A.GEB"), original);
    EXPECT_EQ(program.store.totalCount(), 3);

    // The mode stays: Enter alone splits again.
    folder.write("SP_M1.GEB", "old");
    // The blank answers the closing prompt. The existing SP_M1.GEB is replaced without a question,
    // so nothing of "old" may remain in front of the two records.
    backend.type("\r ");
    runSplitMenu(program);
    EXPECT_EQ(folder.read("SP_M1.GEB"), imageOf(JAN98) + imageOf(JAN99));
}

// Files are made for the subscribers marked as known. The store may hold a changed subscriber
// number, but the output has to carry the record as the charge file has it: the entry with byte 7
// goes to SP_T5.GEB and still has byte 7 there.
TEST_F(SplitMenuTest, BySubscriberWritesTheKnownSubscribersAsStored) {
    ChargeEntry other = entryAt(CallType::Outgoing, 7, 5, 3, 98, 9, 0, 400);  // loaded as 5
    loadEntries("A.GEB", {JAN98, other, MAR98, AVA, JAN99});
    program.subscribers.codes[30].known = true;  // known from an earlier run, no entry here
    backend.type("T\r");
    // Known subscribers come in ascending order, one row each: 5, 21, 22 and 30 on rows 8 to 11,
    // then the prompt. Subscriber 30 has no record, hence no dot and no file.
    look([&] {
        EXPECT_EQ(windowRow(6), "Teile auf nach Teilnehmer:");
        EXPECT_EQ(windowRow(8), "F: SP_T5.GEB .");
        EXPECT_EQ(windowRow(9), "F: SP_T21.GEB ..");
        EXPECT_EQ(windowRow(10), "F: SP_T22.GEB .");
        EXPECT_EQ(windowRow(11), "F: SP_T30.GEB");
        EXPECT_EQ(windowRow(12), "Weiter mit beliebiger Taste...");
    });
    backend.type(" ");
    runSplitMenu(program);
    EXPECT_EQ(folder.read("SP_T5.GEB"), imageOf(other));  // subscriber byte 7 as in the file
    EXPECT_EQ(folder.read("SP_T21.GEB"), imageOf(JAN98) + imageOf(JAN99));
    EXPECT_EQ(folder.read("SP_T22.GEB"), imageOf(MAR98));
    EXPECT_FALSE(folder.exists("SP_T30.GEB"));
    EXPECT_FALSE(folder.exists("SP_T255.GEB"));
}

TEST_F(SplitMenuTest, AFailedSplitFileIsReportedAndTheOthersAreWritten) {
    loadEntries("A.GEB", {JAN98, MAR98});
    // A directory of this name makes opening the file for writing fail whatever rights the test
    // runs with.
    ASSERT_EQ(::mkdir(folder.path("SP_M1.GEB").c_str(), 0755), 0);  // cannot be created
    std::vector<std::string> errors;
    backend.type("M\r");
    // The screen is copied now and examined after the run, because the error window is gone by
    // then. The size check below must come before errors[0] is read.
    look([&] { errors.push_back(screenText(ui)); });
    backend.type(" ");  // the error window
    backend.type(" ");  // "Weiter mit beliebiger Taste..."
    runSplitMenu(program);
    ASSERT_EQ(errors.size(), 1u);
    // The message shows the pattern with nn in place of the number, not the name of the month that
    // failed. March is still written after it.
    EXPECT_NE(errors[0].find("SP_Mnn.GEB"), std::string::npos);
    EXPECT_EQ(folder.read("SP_M3.GEB"), imageOf(MAR98));
}

// Both cases run in one test and their order matters: the first chooses the months with M, the
// second relies on that mode and sends Enter alone.
TEST_F(SplitMenuTest, AnEmptySplitFileThatCannotBeErasedIsReported) {
    loadEntries("A.GEB", {MAR98});
    // Cuts the blanks on both sides, since the text is centred in its window. For a blank row the
    // first erase empties the string; the second then gets npos + 1, which is 0, and has nothing
    // left to remove.
    const auto centred = [&](int row) {
        std::string text = screenRow(ui, row, 10, 70);
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    };
    struct Case {
        const char* keys;
        int code;
        std::vector<std::string> window;  // rows 8 and 9 while the first key is awaited
    };
    const Case cases[] = {
        {"M\r",
         IO_ACCESS_DENIED,
         {"SP_Mnn.GEB", "Zugriff auf Datei nicht möglich (Schreibschutz)!"}},
        // A file that is gone already needs no erasing: the split goes on to its end.
        {"\r", IO_FILE_NOT_FOUND, {"F: SP_M1.GEB", "F: SP_M2.GEB"}},
    };
    for (const Case& c : cases) {
        FileFaults faults;  // the erasing of SP_M1.GEB, the first file without records
        faults.at = 1;
        faults.code = c.code;
        // Limiting the faults to erasing lets SP_M3.GEB be created and filled as usual.
        faults.operations = FILE_UNLINK;
        std::vector<std::string> window;
        backend.type(c.keys);
        look([&] { window = {centred(8), centred(9)}; });
        backend.type(" ");
        // An error window takes the first blank and the closing prompt the second. Without an
        // error one blank is enough, and a second would be left over as a pending event.
        if (c.code != IO_FILE_NOT_FOUND) backend.type(" ");  // "Weiter mit beliebiger Taste..."
        installFileFaults(&faults);
        runSplitMenu(program);
        // The pointer must be taken back before faults goes out of scope at the end of this pass.
        installFileFaults(nullptr);
        // The failed attempt counts too: twelve months less March make 11, which shows that the
        // split went on after the first one.
        EXPECT_EQ(faults.counted, 11) << c.code;  // every month but March erased
        EXPECT_EQ(window, c.window) << c.code;
        EXPECT_EQ(folder.read("SP_M3.GEB"), imageOf(MAR98));
        EXPECT_FALSE(folder.exists("SP_M2.GEB"));
        EXPECT_EQ(backend.pendingEvents(), 0);
    }
}

TEST(DateDeletion, ComparesDatesWithTheFullYear) {
    struct Case {
        int day, month, year;  // the typed date, two digits of the year
        ChargeEntry entry;
        bool kept;
    } cases[] = {
        {1, 3, 98, entryAt(CallType::Outgoing, 21, 28, 2, 98, 23, 59), false},
        {1, 3, 98, entryAt(CallType::Outgoing, 21, 1, 3, 98, 0, 0), true},
        {1, 3, 98, entryAt(CallType::Outgoing, 21, 31, 12, 97, 9, 0), false},
        {1, 3, 98, entryAt(CallType::Outgoing, 21, 15, 1, 99, 9, 0), true},
        {1, 3, 98, entryAt(CallType::Outgoing, 21, 1, 1, 100, 9, 0), true},  // year 2000
        {1, 3, 98, entryAt(CallType::Outgoing, 21, 1, 2, 26, 9, 0), true},   // 1.2.2026
        {1, 1, 26, entryAt(CallType::Outgoing, 21, 31, 12, 99, 9, 0), false},
        {1, 1, 26, entryAt(CallType::Outgoing, 21, 1, 2, 26, 9, 0), true},
        {1, 1, 26, entryAt(CallType::Outgoing, 21, 5, 5, 125, 9, 0), false},  // 2025
        {1, 1, 26, entryAt(CallType::Outgoing, 21, 1, 1, 126, 9, 0), true},   // 2026
        {31, 1, 98, entryAt(CallType::Outgoing, 21, 1, 2, 98, 9, 0), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keptByDateDeletion(c.entry, dateKey(c.day, c.month, c.year)), c.kept)
            << c.entry.day << "." << c.entry.month << "." << c.entry.year << " against " << c.day
            << "." << c.month << "." << c.year;
    }
}

// Two of six records lie before 1.3.98. The other four must keep their order and their stored
// bytes, and the store must then be loaded again from the shortened file.
TEST_F(SplitMenuTest, DeleteBeforeDateRewritesTheFileAndReloads) {
    // This last minute of February and the first minute of March below fix the boundary. The
    // December 1997 record catches a comparison that looks at the month before the year.
    const ChargeEntry before1 = entryAt(CallType::Outgoing, 21, 28, 2, 98, 23, 59, 100);
    const ChargeEntry on = entryAt(CallType::Outgoing, 22, 1, 3, 98, 0, 0, 200);
    const ChargeEntry before2 = entryAt(CallType::Outgoing, 21, 31, 12, 97, 9, 0, 300);
    const ChargeEntry other = entryAt(CallType::Outgoing, 7, 2, 3, 98, 9, 0, 400);  // loaded as 5
    const ChargeEntry later = entryAt(CallType::Outgoing, 21, 1, 2, 26, 9, 0, 500);
    const ChargeEntry clockYear = entryAt(CallType::Compensation, 21, 5, 5, 126, 9, 0, 600);
    loadEntries("A.GEB", {before1, on, before2, other, later, clockYear});
    // This Enter ends the date input and shows the date in the menu line; the next one starts the
    // deletion.
    backend.type("L1.3.98\r");
    look([&] {
        EXPECT_EQ(menuRow(10), "   [L] - Löschen vor Datum            1.3.98");
        EXPECT_EQ(attributeAt(ui, STATE_COLUMN, 10), ACTIVE_VALUE);
    });
    backend.type("\r");
    look([&] {
        EXPECT_TRUE(findOnScreen(ui, "2 Einträge vor dem 01.03.98 löschen (J/N) ?").found());
    });
    backend.type("j");
    // The dots count the records kept, four here, not the two deleted.
    look([&] {
        EXPECT_EQ(windowRow(6), "Lösche alle Gebührensätze vor 1.3.98:");
        EXPECT_EQ(windowRow(8), "Schreibe File: A.GEB ....");
        EXPECT_EQ(windowRow(10), "Weiter mit beliebiger Taste...");
    });
    backend.type(" ");
    runSplitMenu(program);
    EXPECT_EQ(folder.read("A.GEB"), imagesOf({on, other, later, clockYear}));
    EXPECT_EQ(program.store.totalCount(), 4);
    EXPECT_EQ(program.store.visibleCount(), 4);
    EXPECT_EQ(program.store.entries[0].record, on);

    // Opened again, the line shows the date that Enter would use.
    look([&] { EXPECT_EQ(menuRow(10), "   [L] - Löschen vor Datum            1.3.98"); });
    backend.type("\x1b");
    runSplitMenu(program);
}

// Old records lie inside and behind the part that the store holds, so the result is right only if
// the file itself is read to its end. Writing the store back would lose the last five records.
TEST_F(SplitMenuTest, DeleteBeforeDateKeepsRecordsBeyondTheStore) {
    std::vector<ChargeEntry> entries;
    for (int i = 0; i < 100; ++i)
        entries.push_back(entryAt(CallType::Outgoing, 21, 28, 2, 98, 9, 0, i));
    // 100 old and 1100 new records are together the 1200 that fit into the store; the five added
    // next exist in the file alone.
    for (int i = 0; i < 1100; ++i)
        entries.push_back(entryAt(CallType::Outgoing, 22, 1, 3, 98, 9, 0, i));
    const ChargeEntry lateOld = entryAt(CallType::Outgoing, 23, 27, 2, 98, 9, 0, 1);
    const ChargeEntry lateNew = entryAt(CallType::Outgoing, 23, 5, 3, 98, 9, 0, 2);
    entries.insert(entries.end(), {lateOld, lateOld, lateNew, lateNew, lateNew});
    folder.write("A.GEB", imagesOf(entries));
    // The store holds the first 1200 (loading them would show the occupancy messages).
    program.store.chargeFileName = "A.GEB";
    for (int i = 0; i < MAX_ENTRIES; ++i) program.store.entries.push_back({entries[i]});
    // The menu is bypassed, so mode, comparison key and date are set by hand. The key must belong
    // to the same day, month and year that follow it.
    program.split = {SplitMode::DeleteBeforeDate, dateKey(1, 3, 98), 1, 3, 98};

    backend.type("j ");
    deleteBeforeDate(program);
    // Skips the 100 old records and takes the 1100 new ones; with the three late ones that makes
    // the 1103 expected in the store.
    std::vector<ChargeEntry> expected(entries.begin() + 100, entries.begin() + MAX_ENTRIES);
    expected.insert(expected.end(), {lateNew, lateNew, lateNew});
    EXPECT_EQ(folder.read("A.GEB"), imagesOf(expected));
    EXPECT_EQ(program.store.totalCount(), 1103);
    int files = 0;  // no temporary file is left behind
    for ([[maybe_unused]] const auto& file : std::filesystem::directory_iterator(folder.root()))
        ++files;
    EXPECT_EQ(files, 1);
}

// The write protection shows up after the confirmation with j. File and store must then both still
// hold two records, though JAN98 lies before the date.
TEST_F(SplitMenuTest, DeleteBeforeDateOnAReadOnlyFileChangesNothing) {
    loadEntries("A.GEB", {JAN98, MAR98});
    const std::string original = folder.read("A.GEB");
    ASSERT_EQ(setReadOnly(folder.path("A.GEB"), true), IO_OK);
    std::vector<std::string> errors;
    backend.type("L1.3.98\r\rj");
    look([&] { errors.push_back(screenText(ui)); });
    backend.type(" ");  // the error window
    backend.type(" ");  // "Weiter mit beliebiger Taste..."
    runSplitMenu(program);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("A.GEB"), std::string::npos);
    EXPECT_EQ(folder.read("A.GEB"), original);
    EXPECT_EQ(program.store.totalCount(), 2);
}

// 5.1.99 lies between MAR98 and JAN99, so the question counts two entries. After n the menu ends
// at once, without a closing prompt to answer.
TEST_F(SplitMenuTest, DeleteBeforeDateAnsweredNoChangesNothing) {
    loadEntries("A.GEB", {JAN98, MAR98, JAN99});
    const std::string original = folder.read("A.GEB");
    backend.type("L5.1.99\r\r");
    look([&] {
        EXPECT_TRUE(findOnScreen(ui, "2 Einträge vor dem 05.01.99 löschen (J/N) ?").found());
    });
    backend.type("n");
    runSplitMenu(program);
    EXPECT_EQ(folder.read("A.GEB"), original);
    EXPECT_EQ(program.store.totalCount(), 3);
    EXPECT_EQ(windowDepth(ui), 0);
    EXPECT_EQ(backend.pendingEvents(), 0);
}

// Month 13 brings message [5] and leaves the mode off. With no mode chosen, the last Enter leaves
// the menu and writes nothing.
TEST_F(SplitMenuTest, AWrongDeletionDateSelectsNone) {
    loadEntries("A.GEB", {JAN98});
    std::vector<std::string> shown;
    backend.type("L31.13.98\r");
    answerMessages(backend, ui, 1, shown);
    look([&] { EXPECT_EQ(menuRow(10), "   [L] - Löschen vor Datum            AUS"); });
    backend.type("L\r");  // the proposal unchanged: none, without a message
    look([&] { EXPECT_EQ(menuRow(10), "   [L] - Löschen vor Datum            AUS"); });
    backend.type("\r");
    runSplitMenu(program);
    EXPECT_EQ(shown, (std::vector<std::string>{"[5]"}));
    EXPECT_EQ(program.split.mode, SplitMode::None);
    EXPECT_EQ(folder.read("A.GEB"), imageOf(JAN98));
}

TEST_F(SplitMenuTest, FilteredDataSavesTheVisibleEntries) {
    loadEntries("A.GEB", {JAN98, MAR98, JAN99, AVA});
    // False takes incoming calls out of the view, here JAN99. The subscriber filter then removes
    // MAR98 and AVA, which leaves JAN98 and one dot.
    program.filters.filterIncoming = false;
    program.filters.subscriberFilter = 21;
    // The list has to be rebuilt after a filter change, because the saved records are the visible
    // ones.
    rebuildListView(program);
    backend.type("F\r");
    look([&] { EXPECT_TRUE(findOnScreen(ui, "Ausgabedatei und Pfad festlegen").found()); });
    backend.type("AUS\r");
    look([&] {
        EXPECT_TRUE(findOnScreen(ui, "Gefilterte Daten").found());
        EXPECT_EQ(windowRow(7), "Schreibe File: AUS.GEB");
        EXPECT_EQ(windowRow(8), ".");
        EXPECT_EQ(windowRow(10), "Weiter mit beliebiger Taste...");
    });
    backend.type(" ");
    runSplitMenu(program);
    EXPECT_EQ(folder.read("AUS.GEB"), imageOf(JAN98));
    EXPECT_EQ(program.store.totalCount(), 4);
}

TEST_F(SplitMenuTest, FilteredDataAsksBeforeOverwriting) {
    loadEntries("A.GEB", {JAN98, MAR98});
    folder.write("AUS.GEB", "old");
    backend.type("F\rAUS.GEB\r");
    look([&] { EXPECT_TRUE(findOnScreen(ui, "File existiert. Überschreiben?").found()); });
    backend.type("n");  // nothing written, the menu is left
    runSplitMenu(program);
    EXPECT_EQ(folder.read("AUS.GEB"), "old");

    // F is not needed again, since the mode survived the refusal. The j allows overwriting and the
    // blank answers the closing prompt.
    backend.type("\rAUS.GEB\rj ");
    runSplitMenu(program);
    EXPECT_EQ(folder.read("AUS.GEB"), imageOf(JAN98) + imageOf(MAR98));
}

TEST_F(SplitMenuTest, FilteredDataRefusesAWildcardNameAndAsksAgain) {
    loadEntries("A.GEB", {JAN98});
    std::vector<std::string> shown;
    backend.type("F\r");
    // The extension is added before the name is checked. Each refusal brings message [1] and
    // returns to the input, so both answers can be tried in one run.
    for (const char* answer : {"\r", "?\r"}) {  // the proposal "*.GEB"; "?.GEB"
        backend.type(answer);
        answerMessages(backend, ui, 1, shown);
        look([&] { EXPECT_TRUE(findOnScreen(ui, "Ausgabedatei und Pfad festlegen").found()); });
    }
    backend.type("AUS\r ");
    runSplitMenu(program);
    EXPECT_EQ(shown, (std::vector<std::string>{"[1]", "[1]"}));
    EXPECT_EQ(findFiles("*.GEB").size(), 2u);  // A.GEB and AUS.GEB
    EXPECT_EQ(folder.read("AUS.GEB"), imageOf(JAN98));
}

TEST_F(SplitMenuTest, FilteredDataWithAnEmptyNameOrEscWritesNothing) {
    loadEntries("A.GEB", {JAN98});
    backend.type("F\r");
    // Empties the proposed name. Enter then gives an empty name, which must end the function and
    // not become ".GEB".
    backend.extendedKey(SCAN_CTRL_DEL);
    backend.type("\r");
    runSplitMenu(program);
    backend.type("F\rAUS\x1b");
    runSplitMenu(program);
    EXPECT_FALSE(folder.exists(".GEB"));
    EXPECT_FALSE(folder.exists("AUS.GEB"));
    EXPECT_EQ(windowDepth(ui), 0);
    EXPECT_EQ(backend.pendingEvents(), 0);
}

// The protected file exists, so the overwrite question comes first and the creation fails after
// the j. The input then opens again and another name can succeed.
TEST_F(SplitMenuTest, FilteredDataAsksAgainAfterAFailedCreation) {
    loadEntries("A.GEB", {JAN98});
    folder.write("X.GEB", "old");
    ASSERT_EQ(setReadOnly(folder.path("X.GEB"), true), IO_OK);
    std::vector<std::string> errors;
    backend.type("F\rX.GEB\rj");
    look([&] { errors.push_back(screenText(ui)); });
    backend.type(" ");  // the error window
    look([&] { EXPECT_TRUE(findOnScreen(ui, "Ausgabedatei und Pfad festlegen").found()); });
    backend.type("Y\r ");
    runSplitMenu(program);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Schreibschutz"), std::string::npos);
    EXPECT_EQ(folder.read("X.GEB"), "old");
    EXPECT_EQ(folder.read("Y.GEB"), imageOf(JAN98));
}

// A directory in place of the file already fails when looking for an existing one: no overwrite
// question comes and, unlike after a failed creation, the name is not asked for again.
TEST_F(SplitMenuTest, FilteredDataEndsWhenTheFileCannotBeLookedAt) {
    loadEntries("A.GEB", {JAN98});
    ASSERT_EQ(::mkdir(folder.path("X.GEB").c_str(), 0755), 0);
    std::vector<std::string> errors;
    backend.type("F\rX.GEB\r");
    look([&] { errors.push_back(screenText(ui)); });
    backend.type(" ");  // the error window; the window closes
    runSplitMenu(program);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("X.GEB"), std::string::npos);
    EXPECT_EQ(windowDepth(ui), 0);
}

TEST_F(SplitMenuTest, FilteredDataOverTheCurrentFileReloadsTheStore) {
    loadEntries("A.GEB", {JAN98, MAR98, JAN99});
    program.filters.filterIncoming = false;
    rebuildListView(program);
    // "a.geb" has to be recognised as the loaded A.GEB despite its case. The incoming call is
    // missing from the new file, so the store must drop from three entries to two.
    backend.type("F\ra.geb\rj ");
    runSplitMenu(program);
    EXPECT_EQ(folder.read("A.GEB"), imageOf(JAN98) + imageOf(MAR98));
    EXPECT_EQ(program.store.totalCount(), 2);
}

}  // namespace
}  // namespace rz
