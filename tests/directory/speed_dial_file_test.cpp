/*
 * Runs loading and saving of the speed-dial directory on real files in a temporary folder. The KWZ
 * file holds a header, the first 200 entries and a 240-byte trailer; the KW2 file holds entries
 * 201 to 400. A load fills the fixture's directory, and a save writes from it what the two change
 * flags mark and the user confirms. Keys and screen checks are queued on the backend before the
 * call that consumes them, in the order in which the windows will need them.
 */
#include "directory/speed_dial_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "directory/directory_save_window.h"
#include "directory/speed_dial_fields.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "tests/support/headless_ui.h"
#include "tests/support/recording_reporter.h"
#include "tests/support/temp_folder.h"
#include "ui/ui_reporter.h"
#include "ui/window.h"

namespace rz {
namespace {

// Built by count, because a string made from the literal "\0" would be empty.
const std::string NUL(1, '\0');

// Lays out the expected bytes without encodeNumberField, so a mistake there cannot also slip into
// the expectation. For 0301234 that is 7 digits, a NUL, 16 times FFh and a NUL. The number may
// have at most NUMBER_FIELD_SIZE - 2 characters, or the unsigned subtraction wraps.
std::string numberField(const std::string& number) {
    return number + NUL + std::string(NUMBER_FIELD_SIZE - 2 - number.size(), '\xFF') + NUL;
}

// The caller supplies the NUL, so that a field without one can be told from an empty name.
std::string nameField(const std::string& nameWithNul) {
    return nameWithNul + std::string(NAME_FIELD_SIZE - nameWithNul.size(), '\xFF');
}

const std::string NEVER_SET_NAME(NAME_FIELD_SIZE,
                                 '\xFF');  // as the configuration program leaves it

/// 200 number fields and 200 name fields as the configuration program writes them: some
/// entries with number and name, some free, some with a never-set name, whose field is
/// neverSet (all FFh as read; as this program writes it back, the NUL and FFh).
std::string fieldBytes(const std::string& tag, const std::string& neverSet = NEVER_SET_NAME) {
    std::string numbers, names;
    for (int i = 1; i <= 200; ++i) {
        const bool used = i % 3 != 0;
        // Entry 1 gets 04007 and entry 2 gets 04014, so a field read from the wrong place shows up
        // as a wrong number.
        numbers += numberField(used ? "0" + std::to_string(4000 + i * 7) : "");
        // Free entries alternate: 3 is odd and gets a lone NUL as its name, 6 is even and gets
        // neverSet.
        if (used)
            names += nameField(cp437(tag + " Müller " + std::to_string(i)) + NUL);
        else
            names += i % 2 ? nameField(NUL) : neverSet;
    }
    // All numbers come before all names; the two fields of one entry are not next to each other.
    return numbers + names;
}

// Starts 5, 42, 79. As 37 is odd, the 240 values are all different, so lost or shifted trailer
// bytes are noticed.
std::string trailerBytes() {
    std::string trailer;
    for (int i = 0; i < 240; ++i) trailer += static_cast<char>((i * 37 + 5) & 0xFF);
    return trailer;
}

const std::string INTEGRAL_HEADER = "KwDaten INTEGRAL 10 TYP1/2/3";

// If the query fails, the EXPECT reports it and the result is false.
bool isReadOnly(const TempFolder& folder, const std::string& name) {
    bool readOnly = false;
    EXPECT_EQ(getReadOnly(folder.path(name), readOnly), IO_OK);
    return readOnly;
}

// The order of the members matters: inFolder needs the path of folder, and reporter needs h.ui.
// The tests pass bare file names, which reach the temporary folder only while it is the current
// one.
struct DirectoryFiles : ::testing::Test {
    TempFolder folder;
    CurrentFolder inFolder{folder.root()};
    HeadlessUi h;
    UiReporter reporter{h.ui};
    SpeedDialDirectory directory;

    /// The save window's questions answered in order, then the pause after the phone book.
    void save(const std::string& answers, int pbxModel = 0) {
        h.backend.type(answers);
        saveDirectory(h.ui, directory, pbxModel);
    }
};

TEST_F(DirectoryFiles, KwzAndKw2SurviveReadAndWriteByteForByteButForTheEndMarkOfEmptyNames) {
    const std::string kwz = INTEGRAL_HEADER + NUL + fieldBytes("A") + trailerBytes();
    const std::string kw2 = fieldBytes("B");
    // 13041 is the NUL after the header, 200 × 25 bytes of numbers, 200 × 39 bytes of names and
    // the 240-byte trailer.
    ASSERT_EQ(kwz.size(), INTEGRAL_HEADER.size() + 13041);
    ASSERT_EQ(kw2.size(), KW2_FILE_SIZE);
    folder.write("anlage.kwz", kwz);
    folder.write("anlage.kw2", kw2);
    // Both files start read-only: saving has to replace them all the same and leave them read-only
    // again.
    ASSERT_EQ(setReadOnly(folder.path("anlage.kwz"), true), IO_OK);
    ASSERT_EQ(setReadOnly(folder.path("anlage.kw2"), true), IO_OK);

    // Only the KWZ file is named; the KW2 file is found through the base name, and its entries
    // start at 201.
    loadDirectory(reporter, directory, 0, "anlage.kwz");

    EXPECT_EQ(screenText(h.ui, 1, 11),
              "Lese Kurzwahldaten aus anlage.kwz\n"
              "KwDaten INTEGRAL 10 TYP1/2/3\n"
              "--------------------------------\n"
              "200 Daten eingelesen\n"
              "Nahbereichs- und Sperrnummern gelesen.\n"
              "\n"
              "Lese Zuordnung 2 aus anlage.KW2\n"
              "--------------------------------\n"
              "200 Daten aus Block 2 eingelesen\n"
              "\n"
              "\n");
    EXPECT_EQ(directory.directoryParts, 3);
    EXPECT_EQ(directory.directoryBaseName, "anlage");
    EXPECT_EQ(directory.directoryHeader, INTEGRAL_HEADER);
    EXPECT_EQ(directory.entries[1].number, "04007");
    EXPECT_EQ(directory.entries[1].name, cp437("A Müller 1") + NUL);
    // In memory a lone NUL and a never-set name remain different. Writing turns both into a lone
    // NUL followed by FFh, which is why the files expected after the save use nameField(NUL) for
    // neverSet.
    EXPECT_EQ(directory.entries[3].name, NUL);
    EXPECT_EQ(directory.entries[6].name, "");
    EXPECT_EQ(directory.entries[201].name, cp437("B Müller 1") + NUL);
    EXPECT_TRUE(isReadOnly(folder, "anlage.kwz"));
    EXPECT_TRUE(isReadOnly(folder, "anlage.kw2"));

    // A save offers only what is flagged as changed, and nothing has been edited here.
    directory.directoryChanged = true;
    directory.phoneBookChanged = true;
    std::string saveWindow;
    // Answers the question about the KWZ file. The inspection is queued behind it and so sees that
    // file's report before the key added by save answers the next question.
    h.backend.type("j");
    h.backend.inspect([&] {  // while the phone-book question waits
        for (int row = 13; row <= 18; ++row) {
            std::string line = screenRow(h.ui, row, 14, 75);
            // On a blank row find_last_not_of returns npos, and npos + 1 is 0, so the whole row is
            // erased and leaves an empty line.
            saveWindow += line.erase(line.find_last_not_of(' ') + 1) + "\n";
        }
    });
    save("j", 3);  // the model does not replace a header that was read
    EXPECT_EQ(saveWindow,
              "\n"
              "\n"
              " KwDaten INTEGRAL 10 TYP1/2/3\n"
              " Schreibe Kurzwahl in anlage.KWZ\n"
              " --------------------------------\n"
              "200 Daten geschrieben\n");
    // The window shows the ending in capitals, yet the data goes back into the lower-case file
    // that was loaded, without a second file beside it.
    EXPECT_EQ(folder.read("anlage.kwz"),
              INTEGRAL_HEADER + NUL + fieldBytes("A", nameField(NUL)) + trailerBytes());
    EXPECT_EQ(folder.read("anlage.kw2"), fieldBytes("B", nameField(NUL)));
    EXPECT_TRUE(isReadOnly(folder, "anlage.kwz"));
    EXPECT_TRUE(isReadOnly(folder, "anlage.kw2"));
    EXPECT_FALSE(directory.directoryChanged);
    EXPECT_FALSE(directory.phoneBookChanged);
    EXPECT_EQ(findFiles(folder.path("*")).size(), 2u);  // no temporary file left
}

// Reading changes no rights, and a directory behind a planted link is neither read nor made
// read-only: the file it names belongs to someone else.
TEST_F(DirectoryFiles, ReadingLeavesTheRightsAndLinksAlone) {
    const std::string kwz = INTEGRAL_HEADER + NUL + fieldBytes("A") + trailerBytes();
    folder.write("ANLAGE.KWZ", kwz);
    folder.write("ANLAGE.KW2", fieldBytes("B"));
    loadDirectory(reporter, directory, 0, "ANLAGE.KWZ");
    EXPECT_EQ(directory.directoryParts, 3);
    EXPECT_FALSE(isReadOnly(folder, "ANLAGE.KWZ"));
    EXPECT_FALSE(isReadOnly(folder, "ANLAGE.KW2"));

    TempFolder outside;
    outside.write("foreign", kwz);
    // Sets the mode explicitly, so that it does not depend on the umask and the comparison at the
    // end can notice a changed bit.
    ASSERT_EQ(chmod(outside.path("foreign").c_str(), 0664), 0);
    ASSERT_EQ(unlink("ANLAGE.KWZ"), 0);
    ASSERT_EQ(symlink(outside.path("foreign").c_str(), "ANLAGE.KWZ"), 0);
    bool refusalShown = false;
    h.backend.inspect([&] {
        refusalShown = findOnScreen(h.ui, "Datei ist eine Verknüpfung, nicht benutzt!").found() &&
                       findOnScreen(h.ui, "ANLAGE.KWZ").found();
    });
    h.backend.type("  ");
    // Without this reset the number 04007 from the first load would still be in entry 1 and the
    // check below could not tell what the second load did.
    directory = {};
    loadDirectory(reporter, directory, 0, "ANLAGE.KWZ");
    EXPECT_TRUE(refusalShown);
    EXPECT_EQ(directory.entries[1].number, "");  // nothing read from it
    struct stat st {};
    ASSERT_EQ(stat(outside.path("foreign").c_str(), &st), 0);
    // The mask drops the file type and keeps the permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0664u);
}

TEST_F(DirectoryFiles, WithoutFilesTheFirstSaveCreatesThemForTheModel) {
    bool messageShown = false;
    h.backend.inspect(
        [&] { messageShown = findOnScreen(h.ui, "[6] Keine Kurzwahldaten gefunden.").found(); });
    h.backend.type(" ");
    loadDirectory(reporter, directory, 2, "");
    EXPECT_TRUE(messageShown);
    EXPECT_EQ(directory.directoryParts, 3);  // an empty part 1 and the built-in phone book
    EXPECT_EQ(directory.directoryBaseName, "RIREZOR");
    EXPECT_EQ(directory.directoryHeader, INTEGRAL_HEADER);
    // The built-in entries are checked by form only: 5 to 11 digits, and a name with at least one
    // character before its NUL.
    for (int i = 201; i <= 206; ++i) {
        SCOPED_TRACE(i);
        const std::string& number = directory.entries[i].number;
        EXPECT_GE(number.size(), 5u);
        EXPECT_LE(number.size(), 11u);
        EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos);
        EXPECT_GT(directory.entries[i].name.size(), 1u);
        EXPECT_EQ(directory.entries[i].name.back(), '\0');
    }
    EXPECT_EQ(directory.entries[207].number, "");

    directory.entries[1] = {"0301234", "Zentrale" + NUL};
    directory.directoryChanged = true;
    directory.phoneBookChanged = true;
    // One answer for each file, first KWZ and then KW2, as both flags are set.
    save("jj", 2);
    std::string expected = INTEGRAL_HEADER + NUL + numberField("0301234");
    for (int i = 2; i <= 200; ++i) expected += numberField("");
    expected += nameField("Zentrale" + NUL);
    for (int i = 2; i <= 200; ++i) expected += nameField(NUL);  // empty: the NUL, then FFh
    // After a load that found no files the trailer is 240 zero bytes. With part one absent it is
    // made of blanks instead, as WithoutPartOneTheTrailerIsWrittenEmpty shows.
    expected += std::string(240, '\0');
    EXPECT_EQ(folder.read("RIREZOR.KWZ"), expected);
    const std::string kw2 = folder.read("RIREZOR.KW2");
    ASSERT_EQ(kw2.size(), KW2_FILE_SIZE);
    EXPECT_EQ(kw2.substr(0, NUMBER_FIELD_SIZE), numberField(directory.entries[201].number));
    EXPECT_TRUE(isReadOnly(folder, "RIREZOR.KWZ"));
    EXPECT_TRUE(isReadOnly(folder, "RIREZOR.KW2"));
}

TEST_F(DirectoryFiles, WithoutPartOneTheTrailerIsWrittenEmpty) {
    directory.entries.assign(401, {});
    // Only part two is present, and the question speaks of creating the directory. In
    // QuestionsDecideWhatIsWritten both parts are present and it speaks of overwriting, although
    // no file exists there either.
    directory.directoryParts = 2;
    directory.directoryBaseName = "NEU";
    directory.directoryHeader = "KwDaten EURACOM 18x";
    directory.directoryChanged = true;
    bool question = false;
    h.backend.inspect([&] {
        question =
            findOnScreen(h.ui, "Wollen Sie ein Kurzwahl/Telefonbuch erzeugen [J/N] ?").found();
    });
    save("j");
    EXPECT_TRUE(question);
    std::string trailer;
    // 40 groups of five blanks and a NUL fill the same 240 bytes.
    for (int i = 0; i < 40; ++i) trailer += "     " + NUL;
    const std::string kwz = folder.read("NEU.KWZ");
    ASSERT_EQ(kwz.size(), directory.directoryHeader.size() + 13041);
    EXPECT_EQ(kwz.substr(kwz.size() - 240), trailer);
}

TEST_F(DirectoryFiles, ReadErrorKeepsWhatWasReadButNotThePart) {
    const std::string kwz = INTEGRAL_HEADER + NUL + fieldBytes("A") + trailerBytes();
    // The cut takes the 240 trailer bytes and 760 bytes of names. That is 19 whole name fields of
    // 39 bytes, entries 182 to 200, and the last 19 bytes of entry 181.
    folder.write("ANLAGE.KWZ", kwz.substr(0, kwz.size() - 1000));  // cut in the name fields
    folder.write("ANLAGE.KW2", fieldBytes("B"));
    bool errorShown = false;
    h.backend.inspect([&] {
        errorShown = findOnScreen(h.ui, "Lesefehler auf der Diskette!").found() &&
                     findOnScreen(h.ui, "ANLAGE.KWZ").found();
    });
    h.backend.type(" ");
    loadDirectory(reporter, directory, 0, "ANLAGE.KWZ");
    EXPECT_TRUE(errorShown);
    // Part one loses its bit although its entries stay filled, and number lookups skip a part
    // whose bit is not set.
    EXPECT_EQ(directory.directoryParts, 2);
    EXPECT_EQ(directory.entries[2].number, "04014");
    EXPECT_EQ(directory.entries[2].name, cp437("A Müller 2") + NUL);
    EXPECT_EQ(directory.entries[200].name, "");      // beyond the end of the file
    EXPECT_FALSE(isReadOnly(folder, "ANLAGE.KWZ"));  // a failed read changes no rights
}

TEST_F(DirectoryFiles, QuestionsDecideWhatIsWritten) {
    h.backend.type(" ");                            // message 6
    loadDirectory(reporter, directory, 0, "\x1B");  // the chooser left with Esc
    directory.directoryChanged = true;
    directory.phoneBookChanged = true;
    bool kwzQuestion = false, kw2Question = false;
    h.backend.inspect([&] {
        kwzQuestion =
            findOnScreen(h.ui, "Wollen Sie das Kurzwahl/Telefonbuch überschreiben").found();
    });
    h.backend.type("n");
    h.backend.inspect([&] {
        kw2Question = findOnScreen(h.ui, "Wollen Sie das Telefonbuch überschreiben").found();
    });
    h.backend.type("j");
    saveDirectory(h.ui, directory, 0);
    EXPECT_TRUE(kwzQuestion);
    EXPECT_TRUE(kw2Question);
    // A declined file keeps its flag, so a later save offers it again; only the written one is
    // cleared.
    EXPECT_TRUE(directory.directoryChanged);
    EXPECT_FALSE(directory.phoneBookChanged);
    EXPECT_FALSE(folder.exists("RIREZOR.KWZ"));
    EXPECT_TRUE(folder.exists("RIREZOR.KW2"));
    EXPECT_EQ(windowDepth(h.ui), 0);
}

TEST_F(DirectoryFiles, NothingChangedSaysSoAndClosesAfterFifteenSeconds) {
    directory.entries.assign(401, {});
    directory.directoryParts = 3;
    bool shown = false;
    h.backend.inspect(
        [&] { shown = findOnScreen(h.ui, "Keine neuen Daten zu speichern").found(); });
    // No key is typed, so the window has to close by time alone; 15000 is the fifteen seconds in
    // milliseconds.
    h.backend.idle(15000);
    saveDirectory(h.ui, directory, 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(windowDepth(h.ui), 0);
}

TEST_F(DirectoryFiles, FileThatCannotBeCreatedFallsBackToRirezor) {
    directory.entries.assign(401, {});
    directory.directoryParts = 3;
    directory.directoryBaseName = "fehlt/ANLAGE";  // a folder that does not exist
    directory.directoryHeader = "KwDaten MAXIMA IS-x";
    directory.directoryChanged = true;
    bool messageShown = false;
    h.backend.type("j");
    h.backend.inspect([&] {
        messageShown = findOnScreen(h.ui, "[12] Probleme bei der Dateierstellung").found();
    });
    h.backend.type(" ");
    saveDirectory(h.ui, directory, 2);
    EXPECT_TRUE(messageShown);
    // The failed save keeps the flag, so the data still counts as unsaved. Base name and header
    // fall back to RIREZOR and the header for model 2, which gives the next save a file it can
    // create.
    EXPECT_TRUE(directory.directoryChanged);
    EXPECT_EQ(directory.directoryBaseName, "RIREZOR");
    EXPECT_EQ(directory.directoryHeader, INTEGRAL_HEADER);
    // This save passes model 0, yet the file gets the header that the failed save had set.
    save("j");
    EXPECT_FALSE(directory.directoryChanged);
    EXPECT_EQ(folder.read("RIREZOR.KWZ").substr(0, INTEGRAL_HEADER.size() + 1),
              INTEGRAL_HEADER + NUL);
}

TEST_F(DirectoryFiles, ExitQuestionOnlyWhenSomethingChanged) {
    directory.entries.assign(401, {});
    directory.directoryParts = 3;
    directory.directoryBaseName = "RIREZOR";
    // With neither flag set the call must return without waiting for a key.
    offerDirectorySave(h.ui, directory, 0);  // no question: the script is empty
    directory.phoneBookChanged = true;
    bool asked = false;
    h.backend.inspect([&] {
        asked = findOnScreen(h.ui, "Rufnummernzuordnung verändert. Speichern (J/N) ?").found();
    });
    h.backend.type("n");
    offerDirectorySave(h.ui, directory, 0);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(directory.phoneBookChanged);
    // The first key answers the question on leaving, the second the save window's question about
    // the phone book. The KWZ file is not asked about, as its flag is not set.
    h.backend.type("jj");
    offerDirectorySave(h.ui, directory, 0);
    EXPECT_FALSE(directory.phoneBookChanged);
    EXPECT_EQ(folder.read("RIREZOR.KW2").size(), KW2_FILE_SIZE);
}

// Loading talks to a reporter only, so it can run here without the screen. The recorded message 6
// is the one that the screen shows as [6], and the missing files still leave both parts set.
TEST_F(DirectoryFiles, ALoadWithoutFilesReportsOnlyTheMissingSpeedDialData) {
    RecordingReporter recorded;
    loadDirectory(recorded, directory, 0, "");
    EXPECT_EQ(recorded.reports, (std::vector<std::string>{"message 6", "line ", "line "}));
    EXPECT_EQ(directory.directoryParts, PART_ONE | PART_TWO);
    EXPECT_EQ(directory.directoryBaseName, "RIREZOR");
}

}  // namespace
}  // namespace rz
