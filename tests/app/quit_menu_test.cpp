/*
 * Checks the quit menu by its effects: the exit code, the charge files on disk and the entries
 * held in program.store. Leaving the program comes out of runQuitMenu as a ProgramEnded exception,
 * while the other outcomes tested here return normally. Each test starts with A.GEB loaded with
 * two entries, so a cancelled or failed change must leave that name, file and count as they were.
 */
#include "app/quit_menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

#include "tests/app/menu_fixture.h"
#include "tests/charges/charge_fixture.h"
#include "ui/key_codes.h"

namespace rz {
namespace {

constexpr int LEFT = 23, RIGHT = 56;  // the menu's text area

class QuitMenuTest : public MenuTest {
  protected:
    QuitMenuTest() { loadFile("A.GEB", numberedFile(1, 2)); }

    std::string menuRow(int row) const { return area(row, LEFT, RIGHT); }

    // Turns both ways out of the menu into a number: the code carried by ProgramEnded, or -1 when
    // the menu returned and the program goes on. Leaving gives 0, so the two stay distinct.
    int exitCodeOfMenu() {
        try {
            runQuitMenu(program);
        } catch (const ProgramEnded& ended) {
            return ended.code;
        }
        return -1;
    }
};

TEST_F(QuitMenuTest, ShowsItsItemsAndEscClosesIt) {
    const std::string mainScreen = screenText(ui);
    look([&] {
        EXPECT_EQ(area(7, 21, 58), "╔══════════╡ Quit - Menü ╞═══════════╗");
        EXPECT_EQ(menuRow(8), "");
        EXPECT_EQ(menuRow(9), "   [Q] - Programm verlassen");
        EXPECT_EQ(menuRow(11), "   [W] - Gebührendatei wechseln");
        EXPECT_EQ(menuRow(13), "   [N] - Neue Datei anlegen");
        EXPECT_EQ(menuRow(15), "          ESC - Abbruch");
    });
    backend.type("\x1b");
    // Called directly, since a ProgramEnded thrown here would escape the test body and fail it.
    runQuitMenu(program);
    EXPECT_EQ(screenText(ui), mainScreen);
    EXPECT_EQ(program.store.chargeFileName, "A.GEB");
}

TEST_F(QuitMenuTest, QAndAClickOnItsLineEndTheProgram) {
    backend.type("q");
    EXPECT_EQ(exitCodeOfMenu(), 0);
    backend.leftClick(25, 8);
    EXPECT_EQ(exitCodeOfMenu(), 0);
}

TEST_F(QuitMenuTest, OtherKeysAndClicksClose) {
    // Unlike the print menu, this one closes on a key that belongs to no item.
    for (const auto& script : std::vector<std::function<void()>>{
             [&] { backend.type("x"); }, [&] { backend.rightClick(70, 20); },
             [&] { backend.leftClick(40, 14); },  // the ESC line
         }) {
        script();
        EXPECT_EQ(exitCodeOfMenu(), -1);
        EXPECT_EQ(windowDepth(ui), 0);
    }
}

TEST_F(QuitMenuTest, HelpKeepsTheMenuOpen) {
    backend.extendedKey(SCAN_F1);
    look([&] { EXPECT_TRUE(findOnScreen(ui, "Quit - Hilfe").found()); });
    backend.type(" ");
    look([&] {
        EXPECT_FALSE(findOnScreen(ui, "Quit - Hilfe").found());
        EXPECT_EQ(menuRow(9), "   [Q] - Programm verlassen");
    });
    backend.type("\x1b");
    EXPECT_EQ(exitCodeOfMenu(), -1);
}

TEST_F(QuitMenuTest, MarkedEntriesAreOfferedForDeletionFirst) {
    // The question comes before the menu itself. J deletes entry 1 and rewrites the file at once,
    // so the Esc that then closes the menu does not undo it and entry 2 alone remains.
    program.store.entries[0].markState = MarkState::Marked;
    look([&] { EXPECT_TRUE(findOnScreen(ui, "Einige Datensätze sind markiert").found()); });
    backend.type("j");
    look([&] { EXPECT_EQ(menuRow(9), "   [Q] - Programm verlassen"); });
    backend.type("\x1b");
    runQuitMenu(program);
    EXPECT_EQ(folder.read("A.GEB"), numberedFile(2, 1));
}

TEST_F(QuitMenuTest, ChangeLoadsTheChosenFile) {
    folder.write("B.GEB", numberedFile(10, 3));
    // A leftover count, so that the 0 expected below shows that changing the file resets it.
    program.store.newCount = 1;
    backend.type("W");
    look([&] { EXPECT_TRUE(findOnScreen(ui, "File-Auswahl").found()); });
    backend.extendedKey(SCAN_DOWN);
    backend.type("\r");
    runQuitMenu(program);
    EXPECT_EQ(program.store.chargeFileName, "B.GEB");
    EXPECT_EQ(program.store.totalCount(), 3);
    EXPECT_EQ(program.store.visibleCount(), 3);
    EXPECT_EQ(program.store.newCount, 0);
    EXPECT_EQ(program.store.entries[2].markState, MarkState::Normal);
    EXPECT_EQ(program.store.entries[0].record, numberedEntry(10));
}

TEST_F(QuitMenuTest, ChangeWithoutAChoiceKeepsTheCurrentFile) {
    folder.write("B.GEB", numberedFile(10, 3));
    // Esc in the chooser ends the quit menu too, so no second Esc is scripted.
    backend.type("W\x1b");  // Esc in the chooser
    runQuitMenu(program);
    EXPECT_EQ(program.store.chargeFileName, "A.GEB");
    EXPECT_EQ(program.store.totalCount(), 2);
    EXPECT_EQ(program.store.visibleCount(), 2);
}

TEST_F(QuitMenuTest, NewFileDropsPathAndExtensionAndBecomesCurrent) {
    backend.type("N");
    look([&] {
        EXPECT_TRUE(findOnScreen(ui, "Namen der anzulegenden Gebührendatei:").found());
        EXPECT_TRUE(findOnScreen(ui, "A.GEB").found());  // the proposal
    });
    // The first character typed replaces the proposal, so nothing has to be deleted first. Of this
    // input only MAI98 is kept and .GEB added, and the file is created in the current folder.
    backend.type("C:\\DATEN\\MAI98.TXT\r");
    runQuitMenu(program);
    EXPECT_EQ(folder.read("MAI98.GEB"), "");
    EXPECT_EQ(program.store.chargeFileName, "MAI98.GEB");
    EXPECT_EQ(program.store.totalCount(), 0);
    EXPECT_EQ(program.store.visibleCount(), 0);
    EXPECT_EQ(folder.read("A.GEB"), numberedFile(1, 2));
}

TEST_F(QuitMenuTest, NewFileNameOfMoreThanEightCharactersIsAskedAgain) {
    std::vector<std::string> shown;
    backend.type("NABRECHNUNG\r");
    // Has to be queued between the two names: it notes and answers the one message expected for
    // the ten characters of ABRECHNUNG, after which the input field opens again.
    answerMessages(backend, ui, 1, shown);
    look([&] { EXPECT_TRUE(findOnScreen(ui, "Namen der anzulegenden").found()); });
    backend.type("JUNI98\r");
    runQuitMenu(program);
    EXPECT_EQ(shown, (std::vector<std::string>{"[45]"}));
    EXPECT_FALSE(folder.exists("ABRECHNUNG.GEB"));
    EXPECT_TRUE(folder.exists("JUNI98.GEB"));
    EXPECT_EQ(program.store.chargeFileName, "JUNI98.GEB");
}

TEST_F(QuitMenuTest, NewFileNameWithAWildcardIsAskedAgain) {
    std::vector<std::string> shown;
    backend.type("N*\r");
    answerMessages(backend, ui, 1, shown);
    look([&] { EXPECT_TRUE(findOnScreen(ui, "Namen der anzulegenden").found()); });
    backend.type("JUNI98\r");
    runQuitMenu(program);
    EXPECT_EQ(shown, (std::vector<std::string>{"[1]"}));
    EXPECT_FALSE(folder.exists("*.GEB"));
    EXPECT_EQ(program.store.chargeFileName, "JUNI98.GEB");
}

TEST_F(QuitMenuTest, NewFileOverAnExistingOneOnlyWhenTheUserAgrees) {
    backend.type("N\r");  // the proposal: the current file
    look([&] { EXPECT_TRUE(findOnScreen(ui, "File existiert. Überschreiben?").found()); });
    // Refusing ends the menu without asking for another name, so no further key is needed. This
    // case comes first because agreeing empties the file.
    backend.type("n");
    runQuitMenu(program);
    EXPECT_EQ(folder.read("A.GEB"), numberedFile(1, 2));
    EXPECT_EQ(program.store.totalCount(), 2);

    backend.type("N\rj");
    runQuitMenu(program);
    EXPECT_EQ(folder.read("A.GEB"), "");
    EXPECT_EQ(program.store.chargeFileName, "A.GEB");
    EXPECT_EQ(program.store.totalCount(), 0);
}

TEST_F(QuitMenuTest, AnEmptyNewFileNameOrEscCreatesNothing) {
    // Ways to give no name: clear the proposal and press Enter, Esc on the untouched proposal, and
    // Esc after typing.
    const std::function<void(HeadlessBackend&)> answers[] = {
        [](HeadlessBackend& b) {
            b.extendedKey(SCAN_CTRL_DEL);
            b.type("\r");
        },
        [](HeadlessBackend& b) { b.type("\x1b"); },  // the proposal would empty A.GEB
        [](HeadlessBackend& b) { b.type("NEU\x1b"); },
    };
    for (const auto& answer : answers) {
        backend.type("N");
        answer(backend);
        runQuitMenu(program);
        // The name that an empty input with the extension added would give.
        EXPECT_FALSE(folder.exists(".GEB"));
        EXPECT_FALSE(folder.exists("NEU.GEB"));
        EXPECT_EQ(folder.read("A.GEB"), numberedFile(1, 2));
        EXPECT_EQ(program.store.chargeFileName, "A.GEB");
        EXPECT_EQ(program.store.totalCount(), 2);
        // A key left unread would go to the menu of the next round and falsify it.
        EXPECT_EQ(backend.pendingEvents(), 0);
    }
}

TEST_F(QuitMenuTest, AFailedCreationKeepsTheOldFile) {
    // A folder cannot be opened for writing as a file, whatever rights the test runs with, so the
    // creation is sure to fail.
    ASSERT_EQ(::mkdir(folder.path("NEU.GEB").c_str(), 0755), 0);  // a folder of that name
    std::vector<std::string> errors;
    backend.type("NNEU\rj");  // it exists, as a folder
    look([&] { errors.push_back(screenText(ui)); });
    backend.type(" ");
    runQuitMenu(program);
    // Stops the test if the look never ran, because errors[0] would then not exist.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("NEU.GEB"), std::string::npos);
    EXPECT_EQ(program.store.chargeFileName, "A.GEB");
    EXPECT_EQ(program.store.totalCount(), 2);
}

}  // namespace
}  // namespace rz
