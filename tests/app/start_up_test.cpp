// The program from its start to the main screen, and how it is left.

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "platform/date_time.h"
#include "tests/app/mark_config.h"
#include "tests/app/program_fixture.h"

namespace rz {
namespace {

// Needed because a frame character takes several bytes in UTF-8, so the std::string constructor
// that repeats a single char cannot build such a line. A count of 0 gives an empty string.
std::string repeated(const std::string& s, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += s;
    return text;
}

// The list line of testCall(n) for n = 10..31.
std::string testLine(int n, const char* amount) {
    // The number serves as day, minute, end of the telephone number and duration. It must have two
    // digits, as the blanks around it are fixed.
    const std::string nn = std::to_string(n);
    return " G │    21 │ " + nn + ". 3.98   9:" + nn + " │             0711" + nn + " │      " + nn +
           "    " + amount + " DM  --";
}

TEST_F(ProgramTest, StartUpShowsTheLastPageOfTheChargeFile) {
    writeFiles(30);
    std::string screen;
    // Runs when the main screen waits for its first key, so it has to be queued before the quit
    // keys.
    backend.inspect([&] { screen = screenText(program.ui); });
    scriptQuit();
    EXPECT_EQ(run(), 0);

    // Call n costs n times 0.12 DM: 2.52 for call 21, 3.60 for call 30. The total below covers all
    // 30 calls and not just this page: 0.12 times 465 is 55.80.
    const char* amounts[] = {"2.52", "2.64", "2.76", "2.88", "3.00",
                             "3.12", "3.24", "3.36", "3.48", "3.60"};
    std::string expected = "╔" + repeated("═", 78) + "╗\n" +
                           framed("      Gebührenauswertung für Euracom (Linux)   Version: 5.33 "
                                  "von ZELKOW") + "\n" +
                           "╠" + repeated("═", 78) + "╣\n" + framed("") + "\n" +
                           framed(" Typ   Tln     Datum/Uhrzeit      Rufnummer/Name    Dauer/TE "
                                  "  Betrag   Prj") + "\n" +
                           framed(" " + repeated("─", 75) + "▲") + "\n";
    // Ten list rows show calls 21 to 30. The scroll mark stands beside the last one because the
    // list opens at its end.
    for (int n = 21; n <= 30; ++n)
        expected += framed(" " + testLine(n, amounts[n - 21]) + (n == 30 ? " ■" : " ░")) + "\n";
    expected += framed(" " + repeated("─", 75) + "▼") + "\n" +
                framed(" " + std::string(38, ' ') + "Gebührensumme =         55.80 DM") + "\n" +
                framed("") + "\n" + framed(" [offline] Geb. ") + "\n" + framed("") + "\n" +
                "╟───────┬───────────┬─────┬────────────┬───────────┬──────────┬──────────┬─────╢\n" +
                framed(" Quit  │ Drucken.. │ EGS │ Splitten.. │ Filtern.. │ Extras.. │ Konfig.. │  ?") +
                "\n" +
                "╚═══════╧═══════════╧═════╧════════════╧═══════════╧══════════╧══════════╧═════╝\n" +
                "\n";
    EXPECT_EQ(screen, expected);
    EXPECT_EQ(program.list.listRows, 10);
}

// Notes what the terminal showed when each tone began (the tone then lasts its length).
class ToneWatchingBackend : public HeadlessBackend {
  public:
    // The picture is taken before the base class is called and kept as a copy, so later drawing
    // cannot change it. The base call is still needed: it records the tone that the test compares.
    void beep(int frequencyHz, int durationMs) override {
        shownAtTone.push_back(presented());
        HeadlessBackend::beep(frequencyHz, durationMs);
    }
    std::vector<ScreenImage> shownAtTone;
};

// Turns a screen image into UTF-8 rows, which makes a mismatch readable. Only the characters are
// used; a difference in colour alone goes unnoticed.
std::vector<std::string> rowsOf(const ScreenImage& image) {
    std::vector<std::string> rows;
    for (int row = 1; row <= image.rows; ++row) {
        std::string text;
        for (int column = 1; column <= SCREEN_COLUMNS; ++column)
            text += static_cast<char>(image.at(column, row).character);
        rows.push_back(cp437ToUtf8(text));
    }
    return rows;
}

// Sets up folder, files and program itself because it needs the watching backend. It compares two
// pictures: what the terminal showed as the tone began, and the main screen the program had drawn
// when it waited for a key.
TEST(StartUpTone, TheMainScreenIsShownBeforeTheTone) {
    TempFolder folder;
    // Declared after the folder and therefore destroyed before it.
    CurrentFolder inFolder{folder.root()};
    ConfigRecord config = markConfigRecord();
    config.receivePort = RECEIVE_OFFLINE;
    config.soundOn = 1;
    folder.write("RIREZOR.DAT", configBytes(config));
    folder.write("TEST.KWZ", directoryBytes());
    folder.write("TEST.GEB", testCalls(1, 30));
    ToneWatchingBackend backend;
    backend.setAvailableRows(25);
    Program program{backend};
    ScreenImage mainScreen;
    backend.inspect([&] { mainScreen = program.ui.screen.image; });
    backend.type("qq");
    // Leaving the program may arrive as this exception; it is the normal end here and not a
    // failure.
    try {
        runProgram(program, {});
    } catch (const ProgramEnded&) {
    }
    ASSERT_EQ(backend.shownAtTone.size(), 1u);
    EXPECT_EQ(backend.beeps(), (std::vector<RecordedBeep>{{1750, 100}}));
    EXPECT_EQ(rowsOf(backend.shownAtTone[0]), rowsOf(mainScreen));
}

// The name is far longer than the 8 + 3 characters of DOS and must come through uncut, both for
// opening the file and in the store.
TEST_F(ProgramTest, AChargeFileWithALongNameIsOpenedWhole) {
    const std::string name = "ABRECHNUNG_FIRMA_MUSTERMANN_JANUAR_BIS_DEZEMBER.GEB";  // 51 chars
    folder.write("RIREZOR.DAT", configBytes(config));
    folder.write(name, testCalls(1, 3));
    int loaded = 0;
    backend.inspect([&] { loaded = program.store.totalCount(); });
    scriptQuit();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(program.store.chargeFileName, name);
    EXPECT_EQ(loaded, 3);
}

TEST_F(ProgramTest, ColoursOfTheMainScreen) {
    writeFiles(30);
    backend.inspect([&] {
        const Ui& ui = program.ui;
        EXPECT_EQ(attributeAt(ui, 3, 7), 0x1E);   // list text: yellow on blue
        EXPECT_EQ(attributeAt(ui, 78, 7), 0x0E);  // scroll bar on black
        EXPECT_EQ(attributeAt(ui, 78, 6), 0x0E);  // up arrow
        EXPECT_EQ(attributeAt(ui, 78, 17), 0x0E);  // down arrow
        // These are Q, D, G, S, F, E, K and ?. In EGS the second letter is marked, at column 24,
        // as E belongs to "Extras.." at column 54.
        const int hotkeys[] = {3, 11, 24, 29, 42, 54, 65, 77};
        for (int column : hotkeys) EXPECT_EQ(attributeAt(ui, column, 23), 0x1C) << column;
        EXPECT_EQ(attributeAt(ui, 4, 23), 0x1E);
    });
    scriptQuit();
    EXPECT_EQ(run(), 0);
}

// The frame takes 15 rows, so 50 rows leave 35 for the list, as 25 leave 10. They run from 7 to
// 41, and what stands below moves down by 25.
TEST_F(ProgramTest, FiftyRowsAndAnEmptyChargeFile) {
    backend.setAvailableRows(50);
    writeFiles(0);
    backend.inspect([&] {
        EXPECT_EQ(program.list.listRows, 35);
        EXPECT_EQ(row(7), framed(" Keine Einträge darstellbar..."));
        for (int r = 8; r <= 41; ++r) EXPECT_EQ(row(r), framed("")) << r;
        EXPECT_EQ(row(42), framed(" " + repeated("─", 75) + "▼"));
        EXPECT_EQ(row(43), framed(" " + std::string(38, ' ') + "Gebührensumme =          0.00 DM"));
        EXPECT_EQ(row(45), framed(" [offline] Geb. "));
        EXPECT_EQ(row(48), framed(" Quit  │ Drucken.. │ EGS │ Splitten.. │ Filtern.. │ Extras.. │ "
                                  "Konfig.. │  ?"));
    });
    scriptQuit();
    EXPECT_EQ(run(), 0);
}

// Three calls from the log file join the 27 stored ones. The last page holds calls 21 to 30 on
// rows 7 to 16, so the new ones, 28 to 30, are on rows 14 to 16.
TEST_F(ProgramTest, LogFilesWaitingAtTheStartAreTakenInAndShownAsNew) {
    writeFiles(27);
    folder.write("NEU.LOG", testCalls(28, 30));
    backend.inspect([&] {
        EXPECT_EQ(row(16), framed(" " + testLine(30, "3.60") + " ■"));
        for (int r = 7; r <= 13; ++r) EXPECT_EQ(attributeAt(program.ui, 3, r), 0x1E) << r;
        for (int r = 14; r <= 16; ++r) {
            EXPECT_EQ(attributeAt(program.ui, 3, r), 0x0E) << r;   // new: on black
            EXPECT_EQ(attributeAt(program.ui, 77, r), 0x1E) << r;  // the blank behind it
        }
    });
    scriptQuit();
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(folder.exists("NEU.LOG"));
    // The log records are appended unchanged, and the log file is gone once they are in.
    EXPECT_EQ(folder.read("TEST.GEB"), testCalls(1, 30));
}

// "konvert DATA" and at once "rirezor": offline no later poll comes, so the start waits until
// the log file has been quiet for the settle time and takes it then.
TEST_F(ProgramTest, ALogFileWrittenJustBeforeTheStartIsTakenInOnceItIsQuiet) {
    writeFiles(27);
    folder.write("NEU.LOG", testCalls(28, 30));
    // Sets the clock to the moment the file was last changed, so its age is 0 at the start. The
    // file must already be written, as front() needs a match.
    backend.setStartTime(localDateTime(findFiles("NEU.LOG").front().modified));
    backend.inspect([&] { EXPECT_EQ(row(16), framed(" " + testLine(30, "3.60") + " ■")); });
    scriptQuit();
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(folder.exists("NEU.LOG"));
    EXPECT_EQ(folder.read("TEST.GEB"), testCalls(1, 30));
    // At least three seconds must have passed on the backend's clock before the file was taken.
    EXPECT_GE(backend.elapsedMs(), 3000);
}

TEST_F(ProgramTest, QuitAsksToSaveAChangedConfiguration) {
    writeFiles(5);
    const std::string before = folder.read("RIREZOR.DAT");
    // Set from within the run, at the main screen, when the configuration has already been loaded.
    backend.inspect([&] { program.config.configChanged = true; });
    scriptQuit();
    backend.inspect([&] {
        EXPECT_TRUE(findOnScreen(program.ui, "Konfiguration/Projekt geändert. Speichern (J/N) ? ")
                        .found());
    });
    backend.type("n");
    EXPECT_EQ(run(), 0);
    // Answering n must leave the file byte for byte as it was, although the flag was set.
    EXPECT_EQ(folder.read("RIREZOR.DAT"), before);
}

TEST_F(ProgramTest, QuitSavesTheConfigurationOnYes) {
    writeFiles(5);
    backend.inspect([&] {
        program.config.configChanged = true;
        program.filters.filterIncoming = false;  // a live value the save writes back
    });
    backend.type("qqj");  // Q (and Q in the quit menu), then yes
    // Without this entry in the script the pause after saving would have nothing to wait on.
    backend.idle(1000);  // the pause after "Konfi-File geschrieben."
    EXPECT_EQ(run(), 0);
    const std::string saved = folder.read("RIREZOR.DAT");
    // Has to stop the test on a wrong size, since the copy below writes into an array of fixed
    // length.
    ASSERT_EQ(saved.size(), static_cast<size_t>(CONFIG_RECORD_SIZE));
    EXPECT_EQ(saved[4], 0);  // filterIncoming
    ConfigRecordBytes bytes;
    std::copy(saved.begin(), saved.end(), bytes.begin());
    // The save must also renew the checksum; a changed filter byte with the old sum would not
    // pass.
    EXPECT_TRUE(configChecksumValid(bytes));
}

TEST_F(ProgramTest, QuitOffersToSaveAChangedDirectory) {
    writeFiles(5);
    backend.inspect([&] { program.directory.directoryChanged = true; });
    scriptQuit();
    backend.inspect([&] {
        EXPECT_TRUE(
            findOnScreen(program.ui, "Rufnummernzuordnung verändert. Speichern (J/N) ? ").found());
    });
    backend.type("n");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(folder.read("TEST.KWZ"), directoryBytes());
}

// After j the program goes on to the main screen with an empty list, and the new file has no
// content.
TEST_F(ProgramTest, WithoutAChargeFileAnEmptyOneIsOfferedAndTheProgramStarts) {
    folder.write("RIREZOR.DAT", configBytes(config));
    std::string question;
    backend.inspect([&] { question = screenRow(program.ui, 8, 5, 75); });  // the question window
    backend.type("j");
    backend.inspect([&] { EXPECT_EQ(row(7), framed(" Keine Einträge darstellbar...")); });
    scriptQuit();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(question, "       Keine Gebührendatei gefunden. EURACOM.GEB anlegen (J/N) ?       ");
    EXPECT_EQ(folder.read("EURACOM.GEB"), "");
}

// Two windows follow the refusal, first the DOS error and then message [4], and each takes one
// blank. No quit keys are queued because the main screen is not reached.
TEST_F(ProgramTest, NoChargeFileAndNoOneWantedEndsTheProgramWithExitCode1) {
    folder.write("RIREZOR.DAT", configBytes(config));
    backend.type("n");  // no new charge file
    backend.type(" ");  // the DOS-error window for the missing name
    bool fileNotFound = false;
    backend.inspect([&] { fileNotFound = findOnScreen(program.ui, "[4] File nicht gefunden.").found(); });
    backend.type(" ");
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(fileNotFound);
    EXPECT_FALSE(folder.exists("EURACOM.GEB"));
}

TEST_F(ProgramTest, AChecksumErrorEndsTheProgramWithExitCode1) {
    writeFiles(5);
    std::string damaged = configBytes(config);
    // Flipping one bit keeps the length, so the checksum is what gives the damage away. The charge
    // file and directory are in place, which leaves the configuration as the reason for the end.
    damaged[100] ^= 1;
    folder.write("RIREZOR.DAT", damaged);
    bool checksumWrong = false;
    backend.inspect([&] {
        checksumWrong =
            findOnScreen(program.ui, "[41] Prüfsumme in der Konfigurationsdatei falsch").found();
    });
    backend.type(" ");
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(checksumWrong);
}

}  // namespace
}  // namespace rz
