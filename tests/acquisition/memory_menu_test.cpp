/*
 * Drives the menu of the charge memory, the caller list with its detail window, and the EGS
 * command through scripted keys and clicks. A test queues its events and screen captures first and
 * then calls the function, which uses them up in order; a capture sees the screen as it stands
 * before the next event. The menu works on the same link and simulated PBX as the link tests, so
 * results are checked both on the screen and in the peer, the files and the directory. An event
 * too few leaves a window waiting, and one too many stays pending.
 */
#include "acquisition/memory_menu_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/config_state.h"
#include "platform/cp437.h"
#include "tests/acquisition/memory_fixture.h"
#include "ui/key_codes.h"
#include "ui/window.h"

namespace rz {
namespace {

// Adds the menu with everything it refers to: the directory editor, the store and the subscriber
// table. The lambdas hold this, so they read and change the members of the running test.
class MemoryMenuTest : public MemoryTest {
  protected:
    MemoryMenuTest() {
        // The clock agrees with the fixture's reference date, March 1997.
        h.backend.setStartTime(DateTime{1997, 3, 20, 10, 0, 0, 0, 4});
        // With the cable counted as being on the printer port, each operation has to switch the
        // port first, and port.events shows whether that happened.
        connectedToPrinterPort = true;
        link.configPortOnly = true;  // "/EGS": no prompt to move the cable
    }

    /// Captures rows first..last while the program waits, before the next scripted event.
    void capture(std::string& into, int first, int last) {
        // The string is filled only when the program reaches this wait, so it must outlive the
        // call that shows the window.
        h.backend.inspect([this, &into, first, last] { into = screenText(h.ui, first, last); });
    }

    // Each input window takes the first answer and removes it. A test must provide one for every
    // window it opens, because front() needs a vector that is not empty.
    std::vector<std::string> answers;  // of the editor's input window, in order
    ConfigState config;
    EntryStore store;
    SubscriberTable subscribers;
    SpeedDialEditContext editor{directory, config, store,
                                [this](Ui&, std::string_view, std::string_view) {
                                    InputAnswer answer{answers.front()};
                                    answers.erase(answers.begin());
                                    return answer;
                                },
                                nullptr};
    // Counts the calls of the menu's callback, which runs when the directory editor has been used.
    int edits = 0;
    MemoryMenuContext menu{h.ui, link, store, subscribers, editor, [this] { ++edits; }, {}};
};

// ---- The menu ----

TEST_F(MemoryMenuTest, TheMenuWindowAndTheWayOut) {
    std::string screen;
    capture(screen, 7, 19);
    // Escape leaves the menu without an operation; Enter and a right click do the same in the
    // tests below.
    h.backend.type("\x1b");
    showMemoryMenu(menu);
    EXPECT_EQ(screen,
              "                   ╔═══╡ Erweiterter Gebührenspeicher ╞════╗\n"
              "                   ║                                       ║\n"
              "                   ║    [G] - Gebührendaten holen          ║\n"
              "                   ║    [L] - Gebührendaten löschen        ║\n"
              "                   ║                                       ║\n"
              "                   ║    [A] - Anruferliste holen           ║\n"
              "                   ║    [D] - Anruferliste darstellen      ║\n"
              "                   ║    [C] - Anruferliste löschen         ║\n"
              "                   ║                                       ║\n"
              "                   ║          Bitte Auswahl treffen.       ║\n"
              "                   ║          Zurück mit ◄─┘               ║\n"
              "                   ║                                       ║\n"
              "                   ╚═══════════════════════════════════════╝\n");
    EXPECT_EQ(windowDepth(h.ui), 0);
    EXPECT_TRUE(port.sent.empty());
    EXPECT_TRUE(port.events.empty());  // the port was never switched: nothing to restore
    EXPECT_EQ(link.reference.referenceYear, 97);
    EXPECT_EQ(link.reference.referenceMonth, 3);
}

TEST_F(MemoryMenuTest, ShowingTheListBeforeAnyFetchGivesMessage26) {
    std::uint8_t greyed = 0, normal = 0;
    // Colours can be read only while the menu is on the screen, so they are taken in the wait
    // before the click.
    h.backend.inspect([&] {
        greyed = attributeAt(h.ui, 25, 13);  // [D]
        normal = attributeAt(h.ui, 25, 14);  // [C]
    });
    // Mouse positions count from zero and screen rows from one: row 12 of the click is row 13 of
    // the screen.
    h.backend.leftClick(30, 12);  // the line of [D]
    std::string message;
    capture(message, 11, 11);
    h.backend.type(" ");
    h.backend.rightClick(0, 0);  // leaves the menu
    showMemoryMenu(menu);
    // Both have the same background, 7; only the foreground differs. The greyed line can still be
    // chosen, but it leads to the message and never touches the port.
    EXPECT_EQ(greyed, 0x72);
    EXPECT_EQ(normal, 0x70);
    EXPECT_NE(message.find("[19] Noch keine Daten verfügbar"), std::string::npos) << message;
    EXPECT_TRUE(port.events.empty());
}

TEST_F(MemoryMenuTest, SeventyFiveCallersAreFetchedRotatedAndShownNewestLast) {
    // The PBX list begins in the middle: entry 46 there has to become entry 1 of the window. The
    // calls are 17 minutes apart, so entry 75 comes 74 * 17 = 1258 minutes after 8:00 on 2
    // January, at 4:58 the next day.
    peer.generateCallers(75, 30);  // the oldest call is entry 46 in the PBX
    std::string lastPage, firstPage;
    h.backend.type("a");
    // The list opens at its end. Eight lines fit, which makes 68 the first one shown.
    capture(lastPage, 2, 17);
    h.backend.extendedKey(SCAN_HOME);
    capture(firstPage, 6, 13);
    // The q closes the list and Enter then closes the menu.
    h.backend.type("q\r");

    showMemoryMenu(menu);

    EXPECT_EQ(callers.callerCount, 75);
    EXPECT_TRUE(callers.callerListOrdered);
    EXPECT_EQ(lastPage,
              "        ╔═════════════════════╡ Anruferliste ╞═════════════════════╗\n"
              "        ║                                                          ║\n"
              "        ║   Nr   Tln     Datum    Uhrzeit          Anrufer         ║\n"
              "        ║   ────────────────────────────────────────────────────   ║\n"
              "        ║   68    24    3.01.1997   2:59              0301200067   ║\n"
              "        ║   69    35    3.01.1997   3:16              0301200068   ║\n"
              "        ║   70    16    3.01.1997   3:33                           ║\n"
              "        ║   71    27    3.01.1997   3:50              0301200070   ║\n"
              "        ║   72    38    3.01.1997   4:07              0301200071   ║\n"
              "        ║   73    10    3.01.1997   4:24              0301200072   ║\n"
              "        ║   74    21    3.01.1997   4:41              0301200073   ║\n"
              "        ║   75    32    3.01.1997   4:58              0301200074   ║\n"
              "        ║                                                          ║\n"
              "        ║   ────────────────────────────────────────────────────   ║\n"
              "        ║             Q u i t        │     P r i n t               ║\n"
              "        ╚══════════════════════════════════════════════════════════╝\n");
    // Only the first captured line is compared, hence the cut at the line break.
    EXPECT_EQ(firstPage.substr(0, firstPage.find('\n')),
              "        ║    1    10    2.01.1997   8:00              0301200000   ║");
    // Fetched, confirmed and closed; the printer port is set up again when the menu closes.
    EXPECT_EQ(port.commandTypes().back(), 0x63);
    // No "rts off" at the start, as nobody has to move the cable. The restore at the end does
    // switch RTS off before it changes the speed back.
    EXPECT_EQ(port.events,
              (std::vector<std::string>{"baud 4800", "rts on", "rts off", "baud 9600", "rts on"}));
    EXPECT_TRUE(connectedToPrinterPort);
}

TEST_F(MemoryMenuTest, TheKeysMoveTheViewWithinTheList) {
    peer.generateCallers(75);
    // Fetches without the menu, so showCallerList can be called directly.
    runMemoryOperation(link, FETCH_CALLERS_OP);
    std::vector<std::string> firstShown;  // the number of the first list line after each key
    const auto look = [&] {
        // Columns 13 and 14 of row 6 hold the entry number of the first visible line, padded with
        // a space below 10.
        h.backend.inspect([&] { firstShown.push_back(screenRow(h.ui, 6, 13, 14)); });
    };
    // One look before the first key records the starting position, so ten keys give eleven values.
    look();
    for (const std::uint8_t key : {SCAN_PGDN, SCAN_PGUP, SCAN_UP, SCAN_HOME, SCAN_UP, SCAN_PGUP,
                                   SCAN_DOWN, SCAN_PGDN, SCAN_END, SCAN_DOWN}) {
        h.backend.extendedKey(key);
        look();
    }
    h.backend.type("\r");
    showCallerList(menu);
    // A page moves by seven of the eight lines, so one line stays in view: 68 to 61, and later 2
    // to 9. At both ends the view stops, at 1 and at 75 - 8 + 1 = 68.
    EXPECT_EQ(firstShown, (std::vector<std::string>{"68", "68", "61", "60", " 1", " 1", " 1", " 2",
                                                    " 9", "68", "68"}));
}

TEST_F(MemoryMenuTest, ThreeCallersMakeASmallWindowThatStartsWithEntryOne) {
    peer.generateCallers(3);
    runMemoryOperation(link, FETCH_CALLERS_OP);
    std::string screen, moved;
    // The window shrinks to the list: three entry lines end the frame on row 12 instead of row 17.
    capture(screen, 2, 12);
    h.backend.extendedKey(SCAN_PGUP);  // all of the list is in view: nothing moves
    h.backend.extendedKey(SCAN_DOWN);
    h.backend.extendedKey(SCAN_END);
    capture(moved, 2, 12);
    h.backend.type("\x1b");
    showCallerList(menu);
    // Had one of the keys moved the view, an entry would have left the window.
    EXPECT_EQ(moved, screen);
    EXPECT_EQ(screen,
              "        ╔═════════════════════╡ Anruferliste ╞═════════════════════╗\n"
              "        ║                                                          ║\n"
              "        ║   Nr   Tln     Datum    Uhrzeit          Anrufer         ║\n"
              "        ║   ────────────────────────────────────────────────────   ║\n"
              "        ║    1    10    2.01.1997   8:00              0301200000   ║\n"
              "        ║    2    21    2.01.1997   8:17              0301200001   ║\n"
              "        ║    3    32    2.01.1997   8:34              0301200002   ║\n"
              "        ║                                                          ║\n"
              "        ║   ────────────────────────────────────────────────────   ║\n"
              "        ║             Q u i t        │     P r i n t               ║\n"
              "        ╚══════════════════════════════════════════════════════════╝\n");
    EXPECT_EQ(windowDepth(h.ui), 0);
}

// ---- The detail window ----

class CallerDetailTest : public MemoryMenuTest {
  protected:
    CallerDetailTest() {
        // The text mode must be set before the list is shown, because the window's height follows
        // from the rows available.
        setTextMode(h.ui, true);  // 50 rows: a window of 12, all 10 entries in view
        peer.generateCallers(10);
        runMemoryOperation(link, FETCH_CALLERS_OP);
        // Drops what the fetch left, so that port.events starts empty for the test itself.
        port.events.clear();
        // Switches on the detail window that a click on a list line opens.
        menu.numberAssignment = true;
    }
    /// Captures the detail window whose frame begins on row top - 1 (columns 19..61) while it
    /// waits.
    void captureDetail(std::string& into, int top, int rows = 8) {
        // top and rows are copied, since the capture runs after this call has returned; into is a
        // reference and is emptied first.
        h.backend.inspect([this, &into, top, rows] {
            into.clear();
            for (int row = top - 1; row < top - 1 + rows; ++row)
                into += screenRow(h.ui, row, 19, 61) + "\n";
        });
    }
    /// Clicks list line n, which shows entry n.
    void clickLine(int n) { h.backend.leftClick(20, 4 + n); }
};

TEST_F(CallerDetailTest, ACallerOfTheDirectoryShowsNameNumberAndCode) {
    // Names are stored with a closing zero byte, which counts in the length: "Meier" takes 6. The
    // window must not show it. The code is the entry's number plus 99, so entry 5 has #104 and
    // entry 230 has 329, marked as internal.
    directory.entries[5] = {"0301200002", std::string("Meier\0", 6)};
    directory.entries[230] = {"0301200006", std::string("Hausarzt\0", 9)};
    std::string first, second;
    clickLine(3);  // on row 7 (from 0): the window goes below
    captureDetail(first, 15);
    h.backend.type(" ");
    // The frame above covers rows 4 to 11 counted from one and ends directly over the clicked
    // line, row 12 in the same count. The line stays readable that way in both cases.
    clickLine(7);  // on row 11: the window goes above
    captureDetail(second, 5);
    // The space closes the detail window, the q the list.
    h.backend.type(" q");
    showCallerList(menu);
    EXPECT_EQ(first,
              "╔═══════════════╡ Anrufer ╞═══════════════╗\n"
              "║   Eintrag Nr.: 3                        ║\n"
              "║   Teilnehmer : Meier                    ║\n"
              "║   Rufnummer  : 0301200002               ║\n"
              "║   Kurzwahl   : #104                     ║\n"
              "║                                         ║\n"
              "║                                         ║\n"
              "╚═════════════════════════════════════════╝\n");
    EXPECT_EQ(second,
              "╔═══════════════╡ Anrufer ╞═══════════════╗\n"
              "║   Eintrag Nr.: 7                        ║\n"
              "║   Teilnehmer : Hausarzt                 ║\n"
              "║   Rufnummer  : 0301200006               ║\n"
              "║   Kurzwahl   : (intern) 329             ║\n"
              "║                                         ║\n"
              "║                                         ║\n"
              "╚═════════════════════════════════════════╝\n");
}

TEST_F(CallerDetailTest, AnUnknownNumberGoesIntoTheDirectoryEditor) {
    std::string detail, lineAfter;
    clickLine(2);
    captureDetail(detail, 15);
    // Accepts the question and opens the editor with the number of the call.
    h.backend.type("j");
    h.backend.extendedKey(SCAN_INS);  // the number into entry 1 (#100); the name is asked
    // Set after the keys are scripted but before showCallerList runs, which is when the editor
    // asks.
    answers = {"Neu"};
    h.backend.type("q");
    // Taken between the q that leaves the editor and the q that leaves the list, so it shows the
    // list as drawn after the change.
    h.backend.inspect([&] { lineAfter = screenRow(h.ui, 7); });
    h.backend.type("q");
    showCallerList(menu);
    EXPECT_EQ(detail,
              "╔═══════════════╡ Anrufer ╞═══════════════╗\n"
              "║   Eintrag Nr.: 2                        ║\n"
              "║   Teilnehmer : 0301200001               ║\n"
              "║                                         ║\n"
              "║   In Kurzwahl/Telefonbuch übernehmen?   ║\n"
              "║                                         ║\n"
              "║                                         ║\n"
              "╚═════════════════════════════════════════╝\n");
    EXPECT_EQ(directory.entries[1].number, "0301200001");
    // The editor adds the closing zero byte to the answer, so three letters give a name of length
    // 4.
    EXPECT_EQ(directory.entries[1].name, std::string("Neu\0", 4));
    EXPECT_EQ(edits, 1);
    // The list looks the number up again and now shows the new name in its place.
    EXPECT_EQ(lineAfter, "        ║    2    21    2.01.1997   8:17                     Neu   ║");
}

TEST_F(CallerDetailTest, TheQuestionIsAnsweredByAClickOnItsLineAndOtherKeysEndIt) {
    clickLine(1);
    // Closes the detail window only; the next click already goes to the list.
    h.backend.type("n");  // no editor
    clickLine(1);
    // Row 17 from zero is row 18 of the screen: the frame begins on row 14 and the question is its
    // fifth line.
    h.backend.leftClick(22, 17);  // on the question's line
    h.backend.type("q");          // leaves the editor
    h.backend.type("q");
    showCallerList(menu);
    EXPECT_EQ(h.backend.pendingEvents(), 0);
    // Nothing was entered in the editor, yet the callback ran: it follows the opening of the
    // editor and not a change. The first click, answered with n, adds nothing.
    EXPECT_EQ(edits, 1);
}

TEST_F(CallerDetailTest, ACallerWithoutNumber) {
    std::string detail;
    // Entry 10 stands for a call whose number was not sent. There is nothing to look up in the
    // directory, and the window says so in the name's place.
    clickLine(10);  // entry 10 came without a number; on row 14: the window goes above
    captureDetail(detail, 5, 3);
    h.backend.type(" q");
    showCallerList(menu);
    EXPECT_EQ(detail,
              "╔═══════════════╡ Anrufer ╞═══════════════╗\n"
              "║   Eintrag Nr.: 10                       ║\n"
              "║   Teilnehmer : Rufnummer unbekannt      ║\n");
}

TEST_F(CallerDetailTest, ThePrintKey) {
    std::string printed;
    // A printer that accepts everything and collects the text in a string.
    menu.printer =
        PrinterSink{[](Ui&) { return true; }, [&](std::string_view text) { printed += text; },
                    [](Ui&) { return true; }};
    // Ten entries put the bottom line on row 18 of the screen, 17 counted from zero.
    h.backend.leftClick(40, 17);  // "P r i n t" on the bottom line
    h.backend.type("Q");
    showCallerList(menu);
    // Printed lines end with carriage return and line feed. Where the window leaves the number
    // column blank, the printout spells out that the number is unknown.
    EXPECT_NE(printed.find("\r\n      10    10    2.01.1997  10:33     Rufnummer unbekannt\r\n"),
              std::string::npos)
        << printed;
}

// ---- Fetching and deleting from the menu ----

TEST_F(MemoryMenuTest, FetchingChargesWithTheAnswerNKeepsTheChargeFile) {
    // The content need not be valid records: the test only compares whether the bytes are still
    // the same.
    folder.write("DATEN.GEB", std::string(46, 'x'));
    store.chargeFileName = "DATEN.GEB";
    peer.generateCharges(2);
    std::string question;
    h.backend.type("g");
    capture(question, 8, 14);
    // The buttons can be clicked as well as answered by key; row 12 from zero is the button line,
    // row 13.
    h.backend.leftClick(43, 12);  // [ Nein ]
    showMemoryMenu(menu);         // ends after the fetch
    EXPECT_EQ(question,
              "                   ║                                       ║\n"
              "                   ║         Sollen die bisher im          ║\n"
              "                   ║         Programm gesammelten          ║\n"
              "                   ║    Daten gelöscht werden [J/N] ?      ║\n"
              "                   ║                                       ║\n"
              "                   ║         [ Ja ]      [ Nein ]          ║\n"
              "                   ║                                       ║\n");
    EXPECT_EQ(folder.read("DATEN.GEB"), std::string(46, 'x'));
    // The fetched records wait in the receive log. The menu does not move them into the charge
    // file itself, which keeps both files easy to check here.
    EXPECT_EQ(receiveLog().size(), 2u);
    EXPECT_FALSE(menu.chargeFileEmptied);
}

TEST_F(MemoryMenuTest, FetchingChargesWithTheAnswerJEmptiesTheChargeFileFirst) {
    folder.write("DATEN.GEB", std::string(46, 'x'));
    store.chargeFileName = "DATEN.GEB";
    peer.generateCharges(1);
    std::string question;
    h.backend.type("G");
    // The first yes deletes nothing yet; it leads to a second question that names the file.
    h.backend.leftClick(30, 12);  // [ Ja ]
    capture(question, 8, 8);
    h.backend.type("j");
    showMemoryMenu(menu);
    EXPECT_NE(question.find("Daten in DATEN.GEB wirklich löschen?"), std::string::npos) << question;
    // The file is emptied, not removed, and the new record is not in it but in the receive log.
    EXPECT_EQ(folder.read("DATEN.GEB"), "");
    EXPECT_TRUE(menu.chargeFileEmptied);
    EXPECT_EQ(receiveLog().size(), 1u);
}

TEST_F(MemoryMenuTest, AChargeFileThatCannotBeEmptiedIsNoLongerTheCurrentOne) {
    // A directory in the file's place makes the emptying fail.
    std::filesystem::create_directory(folder.path("DATEN.GEB"));  // cannot be written
    store.chargeFileName = "DATEN.GEB";
    bool errorShown = false;
    // The menu key and both confirmations; the error window comes next and needs a key of its own.
    h.backend.type("gjj");
    h.backend.inspect([&] { errorShown = findOnScreen(h.ui, "DATEN.GEB").found(); });
    h.backend.type(" ");
    showMemoryMenu(menu);
    EXPECT_TRUE(errorShown);
    // The name is cleared after the failure, so the fetched records cannot be mixed with old ones
    // the user wanted gone.
    EXPECT_EQ(store.chargeFileName, "");
    EXPECT_FALSE(menu.chargeFileEmptied);
    EXPECT_EQ(fetchNumbers(0x0D), std::vector<int>{0});  // the fetch still runs
}

TEST_F(MemoryMenuTest, EscapeFetchesNothingAndWithoutChargeFileNothingIsAsked) {
    // No such file exists in the folder: the question depends on the name in the store alone.
    store.chargeFileName = "DATEN.GEB";
    // Escape at the question ends the menu too, without a further key.
    h.backend.type("g\x1b");
    showMemoryMenu(menu);
    EXPECT_TRUE(port.sent.empty());

    store.chargeFileName.clear();
    peer.generateCharges(1);
    // With no current charge file there is nothing to empty, so one key is enough to start the
    // fetch.
    h.backend.type("g");
    showMemoryMenu(menu);
    EXPECT_EQ(receiveLog().size(), 1u);
}

TEST_F(MemoryMenuTest, DeletingInThePbxAsksTwice) {
    peer.generateCharges(3);
    peer.generateCallers(3);
    h.backend.type("l");
    // A no to the first question returns to the menu, which then reads the next key. A no to the
    // second question ends the menu.
    h.backend.type("n");  // the menu again
    h.backend.type("c");
    h.backend.rightClick(0, 0);  // ESC: the menu again
    h.backend.type("l");
    h.backend.type("j");
    h.backend.type("n");  // not sure after all: nothing deleted, the menu ends
    showMemoryMenu(menu);
    EXPECT_TRUE(port.sent.empty());

    // Only now is something sent. The callers go and the three charge records stay, until the last
    // call deletes those as well.
    h.backend.type("cjj");
    showMemoryMenu(menu);
    EXPECT_TRUE(peer.callers.empty());
    EXPECT_EQ(peer.charges.size(), 3u);
    h.backend.type("LJJ");
    showMemoryMenu(menu);
    EXPECT_TRUE(peer.charges.empty());
}

TEST_F(MemoryMenuTest, FetchingAnEmptyCallerListGivesMessage26) {
    std::string message;
    h.backend.type("a");
    capture(message, 11, 11);
    // The space closes the message and Enter leaves the menu.
    h.backend.type(" \r");
    showMemoryMenu(menu);
    EXPECT_NE(message.find("[19] Noch keine Daten verfügbar"), std::string::npos) << message;
    // An empty list is still a successful fetch, so the confirm goes out even though the user sees
    // a message.
    EXPECT_TRUE(peer.callersConfirmed);
}

TEST_F(MemoryMenuTest, F1ShowsTheHelpOfTheChargeMemory) {
    std::string help;
    h.backend.extendedKey(SCAN_F1);
    h.backend.inspect([&] { help = screenText(h.ui); });
    // One key closes the help and the menu is there again, so it needs Enter to end.
    h.backend.type(" \r");
    showMemoryMenu(menu);
    EXPECT_NE(help.find("Gebührenspeicher - Hilfe"), std::string::npos);
}

// ---- The "EGS" command ----

TEST_F(MemoryMenuTest, TheEgsCommand) {
    std::string screen;
    int checks = 0;
    // Stands for the check whether a PBX answers. It always says no and counts how often it was
    // asked.
    const auto present = [&] {
        ++checks;
        return false;
    };

    capture(screen, 11, 12);
    h.backend.type(" ");
    // The value 2 is turned away before anything else is looked at, even though the next argument
    // is true.
    runEgsCommand(menu, 2, true, present);
    EXPECT_NE(screen.find("Sorry, diese Funktion ist nicht an die Version 2.0/3.0 angepaßt."),
              std::string::npos)
        << screen;
    EXPECT_NE(screen.find("Eine Weiterentwicklung wird derzeit nicht verfolgt."),
              std::string::npos);

    capture(screen, 7, 17);
    h.backend.type(" ");
    // The value 1 passes, but false for the third argument leads to the hint about the
    // configuration.
    runEgsCommand(menu, 1, false, present);
    // Neither refusal so far has asked for the PBX; the check comes last of the three.
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(screen,
              "                 ╔═════╡ Erweiterter Gebührenspeicher ╞══════╗\n"
              "                 ║                                           ║\n"
              "                 ║  Für diese Funktion muß das  Programm so  ║\n"
              "                 ║  konfiguriert  sein,  daß es  die  Daten  ║\n"
              "                 ║  von der Anlage direkt an einem der COM-  ║\n"
              "                 ║  Ports empfängt.  Das  TSR-Programm  des  ║\n"
              "                 ║  Herstellers  funktioniert  damit  NICHT  ║\n"
              "                 ║                                           ║\n"
              "                 ║      Bitte ändern Sie die Einstellung     ║\n"
              "                 ║                                           ║\n"
              "                 ╚═══════════════════════════════════════════╝\n");

    h.backend.type(" ");
    runEgsCommand(menu, 1, true, present);  // no PBX: the hint
    EXPECT_EQ(checks, 1);

    h.backend.type("\r");
    // All three conditions hold, so the menu opens and the scripted Enter closes it.
    runEgsCommand(menu, 1, true, [] { return true; });
    EXPECT_EQ(h.backend.pendingEvents(), 0);
}

}  // namespace
}  // namespace rz
