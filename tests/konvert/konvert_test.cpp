/*
 * Drives the converter at three levels and compares messages, exit codes and the files left on
 * disk. Most tests call it in this process through KonvertRun, which captures the output and takes
 * a fixed date. The test of interrupted conversions makes disk operations fail one after the
 * other, or has a child process killed at them, and then converts again in the same folder. The
 * last tests start the built program through runBinary, where the exit code, the locale and the
 * number of write calls are those of a real process.
 */
#include "konvert/konvert.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/dos_file.h"
#include "tests/konvert/konvert_run.h"
#include "tests/konvert/mem_tool_fixture.h"
#include "tests/reliability/reliability_fixture.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

// The date is an input of convertRecord, so the run and the expected bytes must be given the same
// one. A fixed day keeps them equal whenever the tests run.
DateTime june2025() {
    DateTime d;
    d.year = 2025;
    d.month = 6;
    d.day = 3;
    return d;
}

ToolCall call(uint32_t amount, uint8_t subscriberBcd, uint16_t seconds) {
    ToolCall c;
    c.amountHundredths = amount;
    c.subscriberBcd = subscriberBcd;
    c.seconds = seconds;
    return c;
}

// The two records differ in amount, subscriber and duration, so a swapped or repeated record shows
// in the log bytes. 3725 seconds are 1:02:05, 61 seconds are 0:01:01, and the BCD byte 0x21 stands
// for subscriber 21.
const std::vector<MemToolRecord> TWO_RECORDS = {toolRecord(call(0x012345, 0x21, 3725)),
                                                toolRecord(call(250, 0x34, 61))};

// The expected log is built with convertRecord itself. The tests here therefore check which
// records reach the file and in what order, not how a single record is encoded. A count below the
// size of the list gives the log of a conversion that stopped early; it must not exceed that size,
// as the index is not checked.
std::string logBytes(const std::vector<MemToolRecord>& records, size_t count) {
    std::string bytes;
    for (size_t i = 0; i < count; ++i) {
        const LogRecord r = convertRecord(records[i], june2025());
        bytes.append(r.begin(), r.end());
    }
    return bytes;
}

// The progress marks are left to the caller, since their number can be smaller than the count
// shown here when the source ends early.
std::string convertedLines(const std::string& source, const std::string& target, int count) {
    return std::to_string(count) + " Datensätze in der Datei.\nKonvertiere " + source + " nach " +
           target + "\n";
}

// Of the two blanks before the dash, the first is the zero byte that closes the stored header,
// shown as a blank; the second belongs to the separator " - ".
const std::string VERSION_1_0_LINE = "Datei-Typ: Duvazevavozezu V1.0  - Version 1.0\n";

TEST(Konvert, ConvertsEveryRecordOfTheFileIntoTheLogFile) {
    TempFolder dir;
    dir.write("mai.geb", toolFile(TWO_RECORDS) + "tail");  // bytes behind the records are ignored
    KonvertRun run(false, june2025());
    // The argument becomes MAI.GEB while the file on disk is mai.geb, so the source has to be
    // found regardless of case. The messages show the upper-case name, not the one on disk.
    EXPECT_EQ(run({dir.path("mai")}), KONVERT_EXIT_OK);
    const std::string source = dir.path("MAI.GEB"), target = dir.path("MAI.LOG");
    EXPECT_EQ(run.output, "\n" + VERSION_1_0_LINE + convertedLines(source, target, 2) +
                              "DD\nAlle Datensätze gelesen und konvertiert.\n");
    EXPECT_EQ(dir.read("MAI.LOG"), logBytes(TWO_RECORDS, 2));
    EXPECT_EQ(run.keyWaits, 0);
}

TEST(Konvert, AnExistingTargetIsReplacedAndANamedTargetIsUsed) {
    TempFolder dir;
    dir.write("MAI.GEB", toolFile(TWO_RECORDS));
    // The old content shares nothing with a log, so a remainder of it, or new records appended
    // behind it, would fail the comparison below.
    dir.write("aus.log", std::string(500, 'x'));
    KonvertRun run(false, june2025());
    EXPECT_EQ(run({dir.path("mai.geb"), dir.path("aus")}), KONVERT_EXIT_OK);
    EXPECT_EQ(dir.read("aus.log"), logBytes(TWO_RECORDS, 2));
    EXPECT_FALSE(dir.exists("MAI.LOG"));
}

// The messages are in the locale's character set also when they go to a file; the log file
// itself holds code page 437 (a record carries no text but digits).
TEST(Konvert, GermanFileNamesAreUpperCasedAndKeptAsUtf8OnDisk) {
    TempFolder dir;
    dir.write("MÄRZ.GEB", toolFile(TWO_RECORDS));
    KonvertRun run(false, june2025());
    // The name goes from UTF-8 to code page 437, is upper-cased there and goes back to UTF-8 for
    // the disk and the message. The ä has to survive both conversions and become Ä on the way.
    EXPECT_EQ(run({dir.path("märz")}), KONVERT_EXIT_OK);
    EXPECT_NE(run.output.find("Konvertiere " + dir.path("MÄRZ.GEB") + " nach " +
                              dir.path("MÄRZ.LOG") + "\n"),
              std::string::npos);
    EXPECT_NE(run.output.find("2 Datensätze in der Datei.\n"), std::string::npos);
    EXPECT_EQ(dir.read("MÄRZ.LOG"), logBytes(TWO_RECORDS, 2));
}

TEST(Konvert, MessagesAreInTheCharacterSetOfTheLocale) {
    const std::string text = cp437("Datensätze: ü ß");
    const std::pair<const char*, std::string> cases[] = {
        {"UTF-8", "Datensätze: ü ß"},
        {"utf8", "Datensätze: ü ß"},
        {"ANSI_X3.4-1968", "Datensätze: ü ß"},  // the C locale: UTF-8 as every terminal today
        {"ISO-8859-1", "Datens\xE4tze: \xFC \xDF"},
        {"ISO-8859-15", "Datens\xE4tze: \xFC \xDF"},
    };
    for (const auto& [codeset, expected] : cases) EXPECT_EQ(localeText(text, codeset), expected);

    // The same text through writeLine, to see that the output's own codeset is what decides and
    // that the line end is added behind the converted text.
    KonvertRun run;
    run.out.codeset = "ISO-8859-1";
    writeLine(run.out, text);
    EXPECT_EQ(run.output, "Datens\xE4tze: \xFC \xDF\n");
}

// The last character is normally the closing zero byte, so the one before it is the last digit of
// the version: '0' in "V1.0", '1' in "V2.1". With 201 characters and no zero byte the same rule
// reads an ordinary character, so "0y" passes as version 1.0 and "y0" does not. An unknown version
// adds the hints, but the file is converted all the same.
TEST(Konvert, TheVersionTestLooksAtTheCharacterBeforeTheLastOfTheHeader) {
    const std::string signature = "Duvazevavozezu";
    const std::string hints =
        "Bitte prüfen Sie die Übersetzung und holen Sie sich\n"
        "gegebenenfalls eine Update dieses Programmes\n";
    struct Case {
        std::string header;  // as stored
        std::string shown;   // after "Datei-Typ: "
        std::string rest;    // after " - "
    };
    // The signature has 14 characters, and 14 + 185 = 199. The two added in the cases bring the
    // header to 201.
    const std::string longText = signature + std::string(185, 'x');  // 199 characters
    const Case cases[] = {
        {signature + " V2.1" + '\0', signature + " V2.1 ", "Version unbekannt\n" + hints},
        {signature + '\0', signature + " ", "Version unbekannt\n" + hints},
        // 201 characters without a zero byte: the count follows at once.
        {longText + "0y", longText + "0y", "Version 1.0\n"},
        {longText + "y0", longText + "y0", "Version unbekannt\n" + hints},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        dir.write("MAI.GEB", toolFile(c.header, 1, {TWO_RECORDS[0]}));
        KonvertRun run(false, june2025());
        EXPECT_EQ(run({dir.path("MAI")}), KONVERT_EXIT_OK) << c.shown;
        EXPECT_EQ(run.output, "\nDatei-Typ: " + c.shown + " - " + c.rest +
                                  convertedLines(dir.path("MAI.GEB"), dir.path("MAI.LOG"), 1) +
                                  "D\nAlle Datensätze gelesen und konvertiert.\n");
        EXPECT_EQ(dir.read("MAI.LOG"), logBytes(TWO_RECORDS, 1)) << c.shown;
    }
}

// Sent through unchanged, ESC [2J would clear the user's screen, so ESC has to come out as an
// arrow. The byte 0x84 is ä in code page 437. It also stands before the closing zero where a '0'
// would mean version 1.0, and this is what brings up the hints.
TEST(Konvert, OnATerminalTextIsUtf8AndTheHintsAreInHighIntensity) {
    TempFolder dir;
    // Bytes of the header that would be control characters are shown as their glyphs.
    dir.write("MAI.GEB",
              toolFile(std::string("Duvazevavozezu \x1b[2J\x84") + '\0', 1, {TWO_RECORDS[0]}));
    KonvertRun run(true, june2025());
    EXPECT_EQ(run({dir.path("mai")}), KONVERT_EXIT_OK);
    EXPECT_EQ(run.output,
              "\nDatei-Typ: Duvazevavozezu ←[2Jä  - Version unbekannt\n"
              "\x1b[1mBitte prüfen Sie die Übersetzung und holen Sie sich\n"
              "gegebenenfalls eine Update dieses Programmes\n\x1b[0m" +
                  convertedLines(dir.path("MAI.GEB"), dir.path("MAI.LOG"), 1) +
                  "D\nAlle Datensätze gelesen und konvertiert.\n");
}

TEST(Konvert, FileErrorsEndWithCode2AndTheirText) {
    TempFolder dir;
    const std::string source = dir.path("MAI.GEB"), target = dir.path("MAI.LOG");
    // The count comes from the file's count field, not from the records present: the case that
    // ends early announces 3 although its data stops within the second.
    const std::string converting = "\n" + VERSION_1_0_LINE + convertedLines(source, target, 3);
    struct Case {
        const char* what;
        std::string sourceBytes;  // "" with noSource: no file
        bool noSource;
        std::vector<std::string> arguments;
        // An error message starts with a line feed of its own, and so does the conversion once
        // both files are open. One leading line feed therefore means that opening failed, two that
        // the header was rejected.
        std::string output;
        // The empty string is an expectation too: when the header, the count or a count of zero
        // ends the conversion, a log file exists and is empty. "-" belongs to the cases refused
        // before a target is made.
        std::string targetBytes;  // "-" = no target file
    };
    // In the case that ends early, 22 + 23 + 10 = 55 bytes are kept: header and count, one whole
    // record and the first 10 bytes of the next. The whole record gives one D and one record in
    // the log; the partial one gives the read error.
    const Case cases[] = {
        {"missing source",
         "",
         true,
         {dir.path("mai")},
         "\nFile " + source + " nicht gefunden.\n",
         "-"},
        {"wrong header",
         std::string("Falsch\0xx", 9),
         false,
         {dir.path("mai")},
         "\n\nFalscher Datei-Typ\n",
         ""},
        {"empty file", "", false, {dir.path("mai")}, "\n\nFalscher Datei-Typ\n", ""},
        {"no records",
         toolFile(versionOneHeader(), 0, {}),
         false,
         {dir.path("mai")},
         "\n" + VERSION_1_0_LINE + "\nKeine Dateninhalte\n",
         ""},
        {"no count",
         versionOneHeader() + "\x01",
         false,
         {dir.path("mai")},
         "\n" + VERSION_1_0_LINE + "\nLesefehler bei Datei " + source + "\n",
         ""},
        {"file ends early",
         toolFile(versionOneHeader(), 3, TWO_RECORDS).substr(0, 22 + 23 + 10),
         false,
         {dir.path("mai")},
         converting + "D\nLesefehler bei Datei " + source + "\n",
         logBytes(TWO_RECORDS, 1)},
        {"target folder missing",
         toolFile(TWO_RECORDS),
         false,
         {dir.path("mai"), dir.path("nix/aus")},
         "\nPfad zu " + dir.path("nix/AUS.LOG") + " nicht gefunden.\n",
         "-"},
        // Creating the target would destroy the source before it is read.
        {"target is the source",
         toolFile(TWO_RECORDS),
         false,
         {dir.path("mai.geb"), source},
         "\nZugriff auf " + source + " verweigert.\n",
         "-"},
    };
    for (const Case& c : cases) {
        if (!c.noSource) dir.write("MAI.GEB", c.sourceBytes);
        KonvertRun run(false, june2025());
        EXPECT_EQ(run(c.arguments), KONVERT_EXIT_ERROR) << c.what;
        EXPECT_EQ(run.output, c.output) << c.what;
        if (c.targetBytes == "-") {
            EXPECT_FALSE(dir.exists("MAI.LOG")) << c.what;
        } else {
            EXPECT_EQ(dir.read("MAI.LOG"), c.targetBytes) << c.what;
        }
        // Whatever went wrong, the source must come out with the bytes it had. This matters most
        // where source and target are the same file.
        if (!c.noSource) {
            EXPECT_EQ(dir.read("MAI.GEB"), c.sourceBytes) << c.what;
        }
        // The folder is shared by the cases. A log left by the early end, for example, would fail
        // the following case, which expects no MAI.LOG.
        std::remove(source.c_str());
        std::remove(target.c_str());
    }
}

// Here no target is named: mai.log has an extension and so becomes the source MAI.LOG, and
// replacing that extension by .LOG gives the same name again.
TEST(Konvert, ADerivedTargetThatIsTheSourceLeavesTheSourceAlone) {
    TempFolder dir;
    dir.write("MAI.LOG", toolFile(TWO_RECORDS));
    KonvertRun run;
    EXPECT_EQ(run({dir.path("mai.log")}), KONVERT_EXIT_ERROR);
    EXPECT_EQ(run.output, "\nZugriff auf " + dir.path("MAI.LOG") + " verweigert.\n");
    EXPECT_EQ(dir.read("MAI.LOG"), toolFile(TWO_RECORDS));
}

// A target that cannot be replaced is reported at once, before the header, the count and the
// progress marks: a read-only file, or a folder of the target's name.
TEST(Konvert, ATargetThatCannotBeReplacedIsRefusedBeforeTheConversion) {
    TempFolder dir;
    dir.write("MAI.GEB", toolFile(TWO_RECORDS));
    dir.write("MAI.LOG", "old");
    ASSERT_EQ(setReadOnly(dir.path("MAI.LOG"), true), IO_OK);
    ASSERT_TRUE(std::filesystem::create_directory(dir.path("AUS.LOG")));
    for (const char* target : {"MAI.LOG", "AUS.LOG"}) {
        KonvertRun run;
        EXPECT_EQ(run({dir.path("mai"), dir.path(target)}), KONVERT_EXIT_ERROR);
        EXPECT_EQ(run.output, "\nZugriff auf " + dir.path(target) + " verweigert.\n");
    }
    EXPECT_EQ(dir.read("MAI.LOG"), "old");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path("AUS.LOG")));
    // A work file left behind by one of the refused runs would show up in this list.
    EXPECT_EQ(namesOf(snapshot(dir)), (std::vector<std::string>{"MAI.GEB", "MAI.LOG"}));  // files
}

// A converter stopped at any disk operation, by a failure or a kill, leaves the log file
// either as it was or whole: no part of a log is ever there to be taken, and converting again
// gives the new log once.
TEST(Konvert, StoppedAtAnyStepTheLogIsItsOldOrItsNewContent) {
    const std::string oldLog = logBytes(TWO_RECORDS, 1), newLog = logBytes(TWO_RECORDS, 2);
    const auto convert = [](const TempFolder& dir) {
        KonvertRun run(false, june2025());
        return run({dir.path("mai")});
    };
    // After a reported failure the log must still be the old one. After a kill it may also be the
    // new one, because the process can die once the new log has taken its place but before it
    // could report success. The ASSERT in here leaves just this lambda; the loops below then stop
    // through HasFailure.
    const auto checkLeft = [&](const TempFolder& dir, bool maybeNew) {
        const std::string log = dir.read("MAI.LOG");
        EXPECT_TRUE(log == oldLog || (maybeNew && log == newLog)) << log.size() << " bytes";
        // Rests of an interrupted run may lie in the folder, but not under a name that matches
        // *.log, where they could be picked up as a log.
        const std::vector<FoundFile> logs = findFiles(dir.path("*.log"));
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(logs[0].name, "MAI.LOG");
        // Converting again must succeed despite such rests and must clear them away: afterwards
        // the folder holds the source and the log and nothing else.
        EXPECT_EQ(convert(dir), KONVERT_EXIT_OK);
        EXPECT_EQ(namesOf(snapshot(dir)), (std::vector<std::string>{"MAI.GEB", "MAI.LOG"}));
        EXPECT_EQ(dir.read("MAI.LOG"), newLog);
    };

    int failures = 0;
    // Each round starts with a fresh folder and lets operation n fail, so the loop needs no fixed
    // number of operations. HasFailure in the condition keeps a broken converter from looping on
    // through further rounds.
    for (int64_t n = 1; !::testing::Test::HasFailure(); ++n) {
        SCOPED_TRACE("operation " + std::to_string(n) + " fails");
        TempFolder dir;
        dir.write("MAI.GEB", toolFile(TWO_RECORDS));
        dir.write("MAI.LOG", oldLog);
        FileFaults faults;
        faults.at = n;
        KonvertRun run(false, june2025());
        installFileFaults(&faults);
        const int exitCode = run({dir.path("mai")});
        // The faults have to be taken out before checkLeft, which converts again and expects
        // success, and before the local object they point to goes out of scope.
        installFileFaults(nullptr);
        // Fewer than n operations were counted, so the fault was never reached and the run went
        // through undisturbed. With 6 operations, for example, round 7 counts 6 and ends the loop.
        if (faults.counted < n) break;
        ++failures;
        EXPECT_EQ(exitCode, KONVERT_EXIT_ERROR);
        const std::string line = "Schreibfehler bei Datei " + dir.path("MAI.LOG") + "\n";
        // Just the end of the output is compared, because the text before it depends on how far
        // the conversion got.
        EXPECT_EQ(run.output.substr(run.output.size() - line.size()), line);
        checkLeft(dir, false);
    }
    // Without this lower bound the test would pass untested if no operation were counted and the
    // loop ended in its first round.
    EXPECT_GE(failures, 4);  // create, write, flush, rename at least

    for (const FaultAction action : {FaultAction::KillDuring, FaultAction::KillAfter}) {
        int kills = 0;
        for (int64_t n = 1; !::testing::Test::HasFailure(); ++n) {
            SCOPED_TRACE("killed at operation " + std::to_string(n));
            TempFolder dir;
            dir.write("MAI.GEB", toolFile(TWO_RECORDS));
            dir.write("MAI.LOG", oldLog);
            // The kill takes the whole process with it, so the conversion runs in a child while
            // this process keeps the folder and looks at what is left. _Exit ends the child
            // without the exit handlers and static destructors it inherited from the test program.
            const ChildEnd end = runInChild(killAt(n, action), [&] {
                if (convert(dir) != KONVERT_EXIT_OK) std::_Exit(3);
            });
            if (end == ChildEnd::Completed) break;
            ASSERT_EQ(end, ChildEnd::Killed);
            ++kills;
            checkLeft(dir, true);
        }
        EXPECT_GE(kills, 4);
    }
}

// The tone goes out on a terminal only; the file error tests above see the bare line feed. Codes
// without a text of their own fall back to their number, as 4 and 162 do here.
TEST(ShowFileError, OneLineForEachCodeAfterTheLowTone) {
    struct Case {
        int code;
        const char* name;
        const char* line;
    };
    const Case cases[] = {
        {IO_FILE_NOT_FOUND, "A.GEB", "File A.GEB nicht gefunden."},
        {IO_PATH_NOT_FOUND, "X/A.GEB", "Pfad zu X/A.GEB nicht gefunden."},
        {IO_ACCESS_DENIED, "A.LOG", "Zugriff auf A.LOG verweigert."},
        {IO_INVALID_DRIVE, "Q:A.LOG", "Ungültige Laufwerksangabe für Q:A.LOG"},
        {IO_DISK_READ_ERROR, "A.GEB", "Lesefehler bei Datei A.GEB"},
        {IO_DISK_WRITE_ERROR, "A.LOG", "Schreibfehler bei Datei A.LOG"},
        {IO_WRITE_PROTECTED, "A.LOG", "Datenträger schreibgeschützt."},
        {KONVERT_WRONG_FILE_TYPE, "Falscher Datei-Typ", "Falscher Datei-Typ"},
        {KONVERT_NO_RECORDS, "Keine Dateninhalte", "Keine Dateninhalte"},
        {IO_TOO_MANY_FILES, "A.GEB", "Unspezifizierter Fehler Nr: 4"},
        {IO_HARDWARE_FAILURE, "A.LOG", "Unspezifizierter Fehler Nr: 162"},
    };
    for (const Case& c : cases) {
        KonvertRun run(true);
        EXPECT_EQ(showFileError(run.context, c.code, cp437(c.name)), KONVERT_EXIT_ERROR);
        EXPECT_EQ(run.output, std::string("\a\n") + c.line + "\n");
    }
    // IO_OK is accepted as well: it prints nothing, not even the line feed, and returns the
    // success code.
    KonvertRun quiet;
    EXPECT_EQ(showFileError(quiet.context, IO_OK, "A.GEB"), KONVERT_EXIT_OK);
    EXPECT_EQ(quiet.output, "");
}

// Shared by the tests of the key wait, of --help and of the real program. The line starting with "
// weiter" must stay the last one, because the --help test cuts the text there.
const std::string HELP_TEXT =
    "\n"
    "        Parameterhilfe zum Konvertierungsprogramm von ZELKOW (Ver 1.0a)\n"
    "\n"
    "   Sie müssen das Programm wie folgt aufrufen:\n"
    "\n"
    "   konvert <Quelle>[.GEB] [<Ziel>[.LOG]]\n"
    "\n"
    "   1. Parameter <Quelle>:\n"
    "        Den Namen des Files mit den Daten die durch das EGS-Programm\n"
    "        erzeugt wurde. In der Regel mit der Extension .GEB\n"
    "        Die Quelle kann mit Laufwerk- und Pfadangabe eingegeben werden\n"
    "\n"
    "   2. Parameter <Ziel>: (optional)\n"
    "        Den Namen des Files im Log-Format, welches anschließend durch\n"
    "        das Programm rirezor gelesen werden kann.\n"
    "        Wird der Name nicht angegeben, dann wird der Name des Quell-\n"
    "        Files angenommen und die Extension .LOG vergeben\n"
    "        Das Ziel kann mit Laufwerk- und Pfadangabe eingegeben werden\n"
    "\n"
    "   weiter mit beliebiger Taste...\n";

// A target given along with the help option is ignored: nothing is converted, and the help waits
// for exactly one key.
TEST(ShowUsage, HelpTextWaitsForAKeyAndEndsWithCode1) {
    KonvertRun run;
    EXPECT_EQ(run({"/h", "aus"}), KONVERT_EXIT_HELP);
    EXPECT_EQ(run.output, HELP_TEXT);
    EXPECT_EQ(run.keyWaits, 1);
}

// As Linux programs answer: the help without a key to wait for, and the version; exit code 0.
TEST(ShowUsage, HelpAndVersionAskedTheLinuxWayEndWithCode0) {
    KonvertRun run;
    EXPECT_EQ(run({"--help"}), KONVERT_EXIT_OK);
    EXPECT_EQ(run.output, HELP_TEXT.substr(0, HELP_TEXT.rfind("   weiter")) +
                              "   konvert --version: die Version des Programms\n");
    EXPECT_EQ(run.keyWaits, 0);
    KonvertRun version;
    EXPECT_EQ(version({"--version"}), KONVERT_EXIT_OK);
    EXPECT_EQ(version.output, std::string("konvert ") + RIREZOR_VERSION + "\n");
    EXPECT_FALSE(fileExists("--VERSION.GEB"));
}

TEST(ShowUsage, OnATerminalTheScreenIsClearedAndHeadingAndCallAreBold) {
    KonvertRun run(true);
    EXPECT_EQ(run({}), KONVERT_EXIT_HELP);
    // The comparison stops behind the last change of intensity expected here; the full wording is
    // covered by the test without a terminal.
    const std::string expected =
        "\x1b[H\x1b[2J\n"
        "\x1b[1m        Parameterhilfe zum Konvertierungsprogramm von ZELKOW (Ver 1.0a)\n"
        "\n\x1b[0m   Sie müssen das Programm wie folgt aufrufen:\n"
        "\n\x1b[1m   konvert <Quelle>[.GEB] [<Ziel>[.LOG]]\n\n\x1b[0m   1. Parameter <Quelle>:\n";
    EXPECT_EQ(run.output.substr(0, expected.size()), expected);
}

// The real program in the test's folder, its standard output going to a file (no terminal),
// with the locale given: its exit code, its output and the write calls it made.
struct BinaryRun {
    int exitCode = -1;
    std::string output;
    long writeCalls = -1;  // syscw of the process, read before it is reaped
};

// The arguments are taken by value because execv wants writable char pointers. argv points into
// these strings and into binary, so neither may change until the child has been started.
BinaryRun runBinary(const TempFolder& dir, std::vector<std::string> arguments,
                    const char* locale = "C.UTF-8") {
    std::string binary = std::string(RZ_BINARY_DIR) + "/konvert";
    EXPECT_TRUE(fileExists(binary)) << binary << " is not built";
    const std::string outName = dir.path("konvert.out");
    std::vector<char*> argv{binary.data()};
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // With /dev/null as input, the key wait of the help text meets the end of the input
        // instead of hanging on the terminal of whoever runs the tests.
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // 126 and 127 lie outside the program's own codes 0 to 2, so a failed setup or a failed
        // exec cannot pass for its result. _exit leaves the output buffers copied from the parent
        // unflushed; otherwise their text could appear twice. The chdir lets the tests pass bare
        // names such as "mai".
        if (in < 0 || out < 0 || chdir(dir.root().c_str()) != 0) _exit(126);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        setenv("LC_ALL", locale, 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    BinaryRun result;
    siginfo_t info{};
    // WNOWAIT waits for the end of the child but leaves it unreaped, so its /proc entry is still
    // there to be read. The waitpid further down then reaps it; in the other order the io file
    // would be gone and writeCalls would stay -1.
    if (pid < 0 || waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0)
        return result;
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    for (std::string key; io >> key;) {
        if (key == "syscw:") io >> result.writeCalls;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A program ended by a signal has no exit code and is reported as -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = dir.read("konvert.out");
    std::remove(outName.c_str());
    return result;
}

TEST(KonvertProgram, ConvertsAndReportsThroughItsExitCode) {
    TempFolder dir;
    dir.write("mai.geb", toolFile(TWO_RECORDS));
    const BinaryRun converted = runBinary(dir, {"mai"});
    EXPECT_EQ(converted.exitCode, 0);
    EXPECT_EQ(converted.output, "\n" + VERSION_1_0_LINE + convertedLines("MAI.GEB", "MAI.LOG", 2) +
                                    "DD\nAlle Datensätze gelesen und konvertiert.\n");
    // Just the size is compared: runBinary passes no date, so the bytes made for June 2025 cannot
    // be expected here.
    EXPECT_EQ(dir.read("MAI.LOG").size(), 2 * LOG_RECORD_SIZE);

    const BinaryRun help = runBinary(dir, {});
    EXPECT_EQ(help.exitCode, 1);
    EXPECT_EQ(help.output, HELP_TEXT);

    // Even in the C locale the name is read and printed as UTF-8. The source is missing, so the
    // named target must not be created either.
    const BinaryRun missing = runBinary(dir, {"märz", "OUT"}, "C");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.output, "\nFile MÄRZ.GEB nicht gefunden.\n");
    EXPECT_FALSE(dir.exists("OUT.LOG"));
}

// The progress marks go out a few times a second, not one write per record.
TEST(KonvertProgram, ThousandsOfRecordsTakeAFewWriteCalls) {
    TempFolder dir;
    // With a write for each mark, 5000 records would need at least 5000 calls. The limit of 100
    // also covers the writes of the log file, since the count is that of the whole process.
    const std::vector<MemToolRecord> records(5000, TWO_RECORDS[0]);
    dir.write("MAI.GEB", toolFile(records));
    const BinaryRun converted = runBinary(dir, {"mai"});
    EXPECT_EQ(converted.exitCode, 0);
    EXPECT_EQ(dir.read("MAI.LOG").size(), records.size() * LOG_RECORD_SIZE);
    EXPECT_NE(converted.output.find("\n" + std::string(records.size(), 'D') + "\n"),
              std::string::npos);
    // Catches the -1 that stays when the io file could not be read, which would otherwise meet the
    // upper limit.
    EXPECT_GT(converted.writeCalls, 0);
    EXPECT_LT(converted.writeCalls, 100);
}

}  // namespace
}  // namespace rz
