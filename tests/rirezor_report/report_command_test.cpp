/*
 * Checks the command-line report in three ways: the reading of arguments alone, whole runs inside
 * the test process through reportMain with string streams, and the built program started as a
 * process of its own. The first two tests need no files. The others share a fixture that fills a
 * temporary folder with a configuration and 1510 charge records for each test, which the test may
 * then damage, delete or replace. A fixed date stands in for the clock, and most messages are
 * compared whole, so a changed wording must be changed here too.
 */
#include "rirezor_report/report_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "charges/charge_entry.h"
#include "config/config_record.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tmux_session.h"

namespace rz {
namespace {

// 15 January 2027, 10:00. January makes --last-month cross the year, to 1.12.26-31.12.26, and the
// HTML report shows this moment as its time of creation.
const DateTime TODAY{2027, 1, 15, 10, 0, 0, 0, 5};

ReportCommandLine readLine(const std::vector<std::string>& arguments) {
    return readReportCommandLine(arguments, TODAY);
}

// Both ends of the date filter as one text. An inactive end leaves its side empty, so "-" alone
// means no date filter, and the numbers are not padded: 29.02.2000 with its year kept as 0 reads
// "29.2.0".
std::string dateRange(const FilterSettings& f) {
    std::string text;
    if (f.fromDateActive)
        text += std::to_string(f.fromDay) + "." + std::to_string(f.fromMonth) + "." +
                std::to_string(f.fromYear);
    text += "-";
    if (f.toDateActive)
        text += std::to_string(f.toDay) + "." + std::to_string(f.toMonth) + "." +
                std::to_string(f.toYear);
    return text;
}

// Options are tried in both forms, with the value as the next argument and after an equals sign.
// The month cases also check the last day: 02.24 ends on the 29th because 2024 is a leap year,
// 2.26 on the 28th.
TEST(ReportCommandLine, OptionsSetTheFiltersOfTheFilterMenu) {
    const struct {
        std::vector<std::string> arguments;
        std::string dates;
    } cases[] = {
        {{"A.GEB", "b.html"}, "-"},
        {{"--from", "1.2.26", "--to=14.2.26", "A.GEB", "b.html"}, "1.2.26-14.2.26"},
        // Four digits of a year are the year, kept as the filters keep it: its two digits.
        {{"--from", "01.02.2026", "A.GEB", "b.html"}, "1.2.26-"},
        {{"--to", "31.03.2025", "A.GEB", "b.html"}, "-31.3.25"},
        {{"--from=1.1.1999", "--to=29.02.2000", "A.GEB", "b.html"}, "1.1.99-29.2.0"},
        {{"--month", "02.24", "A.GEB", "b.html"}, "1.2.24-29.2.24"},
        {{"--month=2.26", "A.GEB", "b.html"}, "1.2.26-28.2.26"},
        {{"--month", "03.2025", "A.GEB", "b.html"}, "1.3.25-31.3.25"},
        {{"--last-month", "A.GEB", "b.html"}, "1.12.26-31.12.26"},
    };
    for (const auto& c : cases) {
        const ReportCommandLine line = readLine(c.arguments);
        EXPECT_EQ(line.error, "") << c.arguments[0];
        EXPECT_EQ(dateRange(line.options.filters), c.dates) << c.arguments[0];
        EXPECT_EQ(line.options.chargeFile, "A.GEB");
    }

    // After "--" an argument that begins with a dash is a file name, so "-A.GEB" is the charge
    // file and not an unknown option.
    const ReportCommandLine line =
        readLine({"--after", "8:00", "--before", "17:30", "--hide", "kV", "--subscriber", "Chef",
                  "--directory", "X.KWZ", "--", "-A.GEB", "Bericht.XLSX"});
    ASSERT_EQ(line.error, "");
    const ReportOptions& o = line.options;
    EXPECT_TRUE(o.filters.fromTimeActive && o.filters.toTimeActive);
    // Hour and minute are compared as one number: 8:00 gives 8 * 100 + 0 = 800, 17:30 gives 1730.
    EXPECT_EQ(o.filters.fromHour * 100 + o.filters.fromMinute, 800);
    EXPECT_EQ(o.filters.toHour * 100 + o.filters.toMinute, 1730);
    // The letters of --hide count in either case, and each sets one flag: "kV" switches on these
    // two and leaves the other two off.
    EXPECT_TRUE(o.filters.filterOutgoing && o.filters.filterMemory);
    EXPECT_FALSE(o.filters.filterIncoming || o.filters.filterTransferred);
    EXPECT_EQ(o.subscriberText, "Chef");
    EXPECT_EQ(o.directoryFile, "X.KWZ");
    EXPECT_EQ(o.chargeFile, "-A.GEB");
    EXPECT_EQ(o.kind, ReportKind::Xlsx);
    // The ending of the output name chooses the format whatever its case, as with "Bericht.XLSX"
    // above.
    EXPECT_EQ(readLine({"A.GEB", "b.Csv"}).options.kind, ReportKind::Csv);
    // With --database there is no charge file, so the one free argument is the output. --site may
    // be repeated, and the sites keep the order of the command line.
    const ReportCommandLine database = readLine(
        {"--database", "host=/run/db dbname=rz", "--site", "Nord", "--site=Süd", "b.csv"});
    ASSERT_EQ(database.error, "");
    EXPECT_EQ(database.options.database, "host=/run/db dbname=rz");
    EXPECT_EQ(database.options.sites, (std::vector<std::string>{"Nord", "Süd"}));
    EXPECT_EQ(database.options.output, "b.csv");
    EXPECT_EQ(database.options.kind, ReportKind::Csv);
    // The help flag must be set even though this command line lacks its output. What the error
    // says in that case is not checked.
    EXPECT_TRUE(readLine({"A.GEB", "--help"}).options.help);
}

// The years 1980 to 2079 are exactly one hundred, so each two-digit year stands for one year: 79
// is 2079 and 80 is 1980. The cases 1979, 2085 and 2080 lie outside that window. Years of one or
// three digits, a trailing dot, a sign and a day the month does not have are refused as well.
TEST(ReportCommandLine, WrongCommandLinesSayWhatIsWrong) {
    const std::string DATES = " (TT.MM.JJ oder TT.MM.JJJJ, Jahr 1980 bis 2079)";
    const std::string MONTHS = " (MM.JJ oder MM.JJJJ, Jahr 1980 bis 2079)";
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{}, "GEBÜHRENDATEI und AUSGABE fehlen"},
        {{"A.GEB"}, "GEBÜHRENDATEI und AUSGABE fehlen"},
        {{"A.GEB", "b.html", "c"}, "zu viele Argumente: c"},
        {{"A.GEB", "b.pdf"}, "AUSGABE muss auf .html, .xlsx oder .csv enden: b.pdf"},
        {{"--bunt", "A.GEB", "b.html"}, "unbekannte Option --bunt"},
        {{"A.GEB", "b.html", "--from"}, "--from braucht einen Wert"},
        {{"--from", "32.1.26", "A.GEB", "b.html"}, "falsches Datum für --from: 32.1.26" + DATES},
        {{"--to", "heute", "A.GEB", "b.html"}, "falsches Datum für --to: heute" + DATES},
        // A date is read whole or not at all: never another date.
        {{"--to", "30.02.2026", "A.GEB", "b.html"}, "falsches Datum für --to: 30.02.2026" + DATES},
        {{"--to", "1.2.265", "A.GEB", "b.html"}, "falsches Datum für --to: 1.2.265" + DATES},
        {{"--to", "1.2.2", "A.GEB", "b.html"}, "falsches Datum für --to: 1.2.2" + DATES},
        {{"--to", "01.02.2085", "A.GEB", "b.html"}, "falsches Datum für --to: 01.02.2085" + DATES},
        {{"--to", "01.02.1979", "A.GEB", "b.html"}, "falsches Datum für --to: 01.02.1979" + DATES},
        {{"--to", "1.2.26.", "A.GEB", "b.html"}, "falsches Datum für --to: 1.2.26." + DATES},
        {{"--to", "1.+2.26", "A.GEB", "b.html"}, "falsches Datum für --to: 1.+2.26" + DATES},
        {{"--after", "24:00", "A.GEB", "b.html"},
         "falsche Uhrzeit für --after: 24:00 (HH:MM, 00:00 - 23:59)"},
        {{"--month", "13.26", "A.GEB", "b.html"}, "falscher Monat für --month: 13.26" + MONTHS},
        {{"--month", "03.202", "A.GEB", "b.html"}, "falscher Monat für --month: 03.202" + MONTHS},
        {{"--month", "03.2080", "A.GEB", "b.html"}, "falscher Monat für --month: 03.2080" + MONTHS},
        {{"--month", "1.26", "--from", "1.1.26", "A.GEB", "b.html"},
         "--month und --last-month gehen nicht mit --from oder --to oder miteinander"},
        {{"--hide", "GX", "A.GEB", "b.html"}, "--hide kennt nur G, K, V und M: GX"},
        {{"--subscriber=", "A.GEB", "b.html"}, "--subscriber braucht einen Wert"},
        // From the database: the output alone, the names and costs the sites stored.
        {{"--site", "Nord", "A.GEB", "b.html"}, "--site geht nur mit --database"},
        {{"--database", "dbname=rz"}, "AUSGABE fehlt"},
        {{"--database", "dbname=rz", "A.GEB", "b.html"}, "zu viele Argumente: b.html"},
        {{"--database", "dbname=rz", "b.pdf"},
         "AUSGABE muss auf .html, .xlsx oder .csv enden: b.pdf"},
        {{"--database", "dbname=rz", "--shorten", "2", "b.html"},
         "--directory und --shorten gehen nicht mit --database"},
        {{"--database=", "b.html"}, "--database braucht einen Wert"},
        {{"--database", "dbname=rz", "--site=", "b.html"}, "--site braucht einen Wert"},
    };
    // The first case has no arguments at all, so a message made from arguments[0], as in the test
    // above, would read past the end of the vector.
    for (const auto& c : cases) {
        EXPECT_EQ(readLine(c.arguments).error, c.error);
        std::ostringstream out, errors;
        // The same arguments go through reportMain, which must end with the usage code and put the
        // parser's text between its own name and the hint at --help. No file or database of these
        // cases exists for the test, and the exact comparison leaves no room for a message about
        // one.
        EXPECT_EQ(reportMain(c.arguments, TODAY, out, errors), REPORT_EXIT_USAGE);
        EXPECT_EQ(errors.str(), "rirezor-report: " + c.error + "\nHilfe: rirezor-report --help\n");
    }
}

// A call at 10:00 in 2026 whose number and units follow from its amount: 100 hundredths give the
// number 0711100 and 100 / 12 = 8 units, since the division drops the remainder. Fields not set
// here keep the defaults of ChargeEntry.
ChargeEntry call(int subscriber, int day, int month, int hundredths) {
    ChargeEntry e;
    e.subscriber = static_cast<uint8_t>(subscriber);
    e.day = static_cast<uint8_t>(day);
    e.month = static_cast<uint8_t>(month);
    e.year = 26;
    e.hour = 10;
    e.number = "0711" + std::to_string(hundredths);
    e.units = static_cast<uint16_t>(hundredths / 12);
    e.amountHundredths = static_cast<uint32_t>(hundredths);
    return e;
}

// A folder as the program leaves it: the configuration (subscriber 21 is "Chef", the currency
// "EU") and a charge file of more records than the list can hold.
struct ReportProgram : ::testing::Test {
    // The March calls belong to subscriber 21 and the April calls to 22, so a filter by name or by
    // month picks out one of the two groups, and the number of CSV lines tells which.
    static constexpr int MARCH_CALLS = 1500;
    static constexpr int APRIL_CALLS = 10;
    TempFolder dir;
    // Both streams collect the text of every run within a test. A test that compares the messages
    // of a later run has to clear errors first.
    std::ostringstream out, errors;

    // GoogleTest builds a new fixture for each test, so a test may delete or spoil these files
    // without harm to the next.
    ReportProgram() {
        ConfigRecord record = defaultConfigRecord();
        record.currencySymbol = "EU";
        // The index is the subscriber's number, the same 21 that the March records carry.
        record.subscriberNames[21].name = "Chef";
        writeConfig(record, true);
        std::string file;
        // The days run from 1 to 31 and start again, so call 31 is on 1 March once more and the
        // file is not in order of date. The amounts rise from 100 to 1599, which gives each March
        // call its own number.
        for (int i = 0; i < MARCH_CALLS; ++i) file += image(call(21, 1 + i % 31, 3, 100 + i));
        for (int i = 0; i < APRIL_CALLS; ++i) file += image(call(22, 1 + i, 4, 50));
        dir.write("DATEN.GEB", file);
    }
    // Writes the configuration with a matching or a deliberately wrong checksum, replacing the one
    // before.
    void writeConfig(const ConfigRecord& record, bool rightChecksum) {
        ConfigRecordBytes bytes = encodeConfigRecord(record);
        // The checksum sits in the last byte and is set after the encoding, because it depends on
        // the encoded bytes. One too many is wrong for every value: 255 + 1 becomes 0 in the cast,
        // which still differs from 255.
        bytes.back() = static_cast<uint8_t>(configChecksum(bytes) + (rightChecksum ? 0 : 1));
        dir.write("RIREZOR.DAT", std::string(bytes.begin(), bytes.end()));
    }
    static std::string image(const ChargeEntry& e) {
        const ChargeRecordBytes b = encodeChargeEntry(e);
        return std::string(b.begin(), b.end());
    }
    // Runs the report in this process. An argument that is exactly "GEB" stands for the path of
    // the fixture's charge file; the vector is a copy, so the replacement does not touch the
    // caller's table.
    int run(std::vector<std::string> arguments) {
        for (std::string& a : arguments)
            if (a == "GEB") a = dir.path("DATEN.GEB");
        return reportMain(arguments, TODAY, out, errors);
    }
    // The lines are split at the line feed, so each keeps its carriage return, which the expected
    // texts must include. The line end after the last row does not add an empty line, so the size
    // is the heading plus the rows.
    std::vector<std::string> csvLines(const std::string& name) {
        std::vector<std::string> lines;
        std::istringstream in(dir.read(name));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(ReportProgram, ReadsEveryRecordWithTheFolderCostsAndNames) {
    // The name is given in small letters and must still find "Chef", which stands in the folder's
    // configuration and not in the charge file.
    ASSERT_EQ(run({"--subscriber", "chef", "GEB", dir.path("m.csv")}), REPORT_EXIT_OK)
        << errors.str();
    const std::vector<std::string> lines = csvLines("m.csv");
    ASSERT_EQ(lines.size(), 1u + MARCH_CALLS);
    // The first record of the fixture: 100 hundredths are 1.00, 100 / 12 gives 8 units, and the
    // name and the currency come from the configuration.
    EXPECT_EQ(lines[1], "G;21;Chef;2026-03-01;10:00;0711100;;;8;1.00;EU;;\r");
    EXPECT_EQ(errors.str(), "");

    ASSERT_EQ(run({"--month", "04.26", "GEB", dir.path("a.csv")}), REPORT_EXIT_OK);
    EXPECT_EQ(csvLines("a.csv").size(), 1u + APRIL_CALLS);
    // All records of the fixture are of kind G, so hiding it leaves none. That is no failure: the
    // report is written and says that there are no calls.
    ASSERT_EQ(run({"--hide", "G", "GEB", dir.path("none.html")}), REPORT_EXIT_OK);
    const std::string none = dir.read("none.html");
    EXPECT_NE(none.find("Zeitraum: keine Gespräche"), std::string::npos);
    EXPECT_NE(none.find(">Gebühren ohne G</p>"), std::string::npos);
    EXPECT_NE(none.find(">Erstellt am 15.01.2027 um 10:00</p>"), std::string::npos);
}

// Every file error names its file: as the command line gives it, or in the charge file's
// folder.
TEST_F(ReportProgram, FailuresEndWithExitCodeOneAndNameTheirFile) {
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string error;
    } cases[] = {
        {{dir.path("FEHLT.GEB"), dir.path("b.html")},
         REPORT_EXIT_FAILED,
         dir.path("FEHLT.GEB") + ": Datei nicht gefunden!"},
        {{"GEB", dir.path("fehlt/b.html")},
         REPORT_EXIT_FAILED,
         dir.path("fehlt/b.html") + ": Pfad nicht gefunden!"},
        {{"--directory", dir.path("FEHLT.KWZ"), "GEB", dir.path("b.html")},
         REPORT_EXIT_FAILED,
         dir.path("FEHLT.KWZ") + ": Datei nicht gefunden!"},
    };
    for (const auto& c : cases) {
        // run() adds to the same stream each time, so the text of the case before must go first.
        errors.str("");
        EXPECT_EQ(run(c.arguments), c.exitCode) << c.error;
        EXPECT_EQ(errors.str(), "rirezor-report: " + c.error + "\n");
        // A failed run must not leave an output behind, not even an empty one.
        EXPECT_FALSE(dir.exists("b.html"));
    }

    // A directory that cannot be read is no directory either.
    errors.str("");
    dir.write("KURZ.KWZ", "zu kurz");
    EXPECT_EQ(run({"--directory", dir.path("KURZ.KWZ"), "GEB", dir.path("b.html")}),
              REPORT_EXIT_FAILED);
    EXPECT_EQ(errors.str(),
              "rirezor-report: " + dir.path("KURZ.KWZ") + ": Lesefehler auf der Diskette!\n");
    EXPECT_FALSE(dir.exists("b.html"));
    // The next run names no directory, and a lone KWZ file in the folder would then be taken as
    // the directory and add its own read error.
    ASSERT_EQ(unlink(dir.path("KURZ.KWZ").c_str()), 0);

    // Without its configuration the report takes the defaults, and says which file is missing.
    errors.str("");
    ASSERT_EQ(unlink(dir.path("RIREZOR.DAT").c_str()), 0);
    // A missing configuration costs a message and the report still ends well, in contrast to the
    // wrong checksum below, which ends it without an output.
    EXPECT_EQ(run({"GEB", dir.path("b.html")}), REPORT_EXIT_OK);
    EXPECT_EQ(errors.str(), "rirezor-report: Konfig-File RIREZOR.DAT: Datei nicht gefunden!\n");

    errors.str("");
    writeConfig(defaultConfigRecord(), false);
    EXPECT_EQ(run({"GEB", dir.path("c.html")}), REPORT_EXIT_FAILED);
    EXPECT_EQ(errors.str(), "rirezor-report: [41] Prüfsumme in der Konfigurationsdatei falsch\n");
    EXPECT_FALSE(dir.exists("c.html"));
}

// Both errors depend on what lies in the folder, the names in the configuration and the KWZ files,
// yet they end with the usage code. The first message comes without the hint at --help that errors
// of the parser carry.
TEST_F(ReportProgram, AnUnknownSubscriberOrTwoDirectoriesAreWrongCommandLines) {
    EXPECT_EQ(run({"--subscriber", "Xyz", "GEB", dir.path("b.html")}), REPORT_EXIT_USAGE);
    EXPECT_EQ(errors.str(), "rirezor-report: Teilnehmer nicht erkannt: Xyz\n");
    errors.str("");
    // With two directories in the folder the program does not choose one; its message must point
    // to the option that does.
    dir.write("A.KWZ", "");
    dir.write("B.KWZ", "");
    EXPECT_EQ(run({"GEB", dir.path("b.html")}), REPORT_EXIT_USAGE);
    EXPECT_NE(errors.str().find("--directory"), std::string::npos);
}

TEST_F(ReportProgram, TheProgramAnswersHelpAndItsExitCodes) {
    const std::string program = std::string(RZ_BINARY_DIR) + "/rirezor-report";
    // 37 is the length of the expected text, so just the start of the help is compared.
    EXPECT_EQ(commandOutput(program + " --help").substr(0, 37),
              "Aufruf: rirezor-report [Optionen] GEB");
    // The shell's echo adds the exit code to the output, so one comparison covers both.
    EXPECT_EQ(commandOutput(program + " --version; echo $?"),
              std::string("rirezor-report ") + RIREZOR_VERSION + "\n0\n");
    // The message goes to standard error, so it has to be redirected to be part of the compared
    // output.
    EXPECT_EQ(commandOutput(program + " --bunt 2>&1; echo $?"),
              "rirezor-report: unbekannte Option --bunt\nHilfe: rirezor-report --help\n2\n");
    EXPECT_EQ(commandOutput(program + " '" + dir.path("DATEN.GEB") + "' '" + dir.path("b.csv") +
                            "'; echo $?"),
              "0\n");
    // The heading, 1500 March calls and 10 April calls make 1511 lines.
    EXPECT_EQ(csvLines("b.csv").size(), 1u + MARCH_CALLS + APRIL_CALLS);
}

// Anyone who can write the folder may plant links and pipes under the names the report derives
// or creates: nothing outside the folder is written, nothing hangs, the report still comes out.
TEST_F(ReportProgram, LinksAndPipesPlantedInTheFolderAreNotFollowedNorWaitedFor) {
    TempFolder outside;
    outside.write("victim", "keep");
    // run() works in this process, so a temporary name made from the process ID would meet the
    // first of these links. The other 49 cover the IDs that follow.
    for (int pid = getpid(); pid < getpid() + 50; ++pid)
        ASSERT_EQ(symlink(outside.path("victim").c_str(),
                          dir.path(".b.html.tmp" + std::to_string(pid)).c_str()),
                  0);
    // /dev/zero has no end, so a reader that followed this link to the phone book would not
    // finish. The empty A.KWZ below is what makes the report look for A.KW2.
    ASSERT_EQ(symlink("/dev/zero", dir.path("A.KW2").c_str()), 0);
    dir.write("A.KWZ", "");
    ASSERT_EQ(run({"GEB", dir.path("b.html")}), REPORT_EXIT_OK) << errors.str();
    EXPECT_EQ(outside.read("victim"), "keep");
    struct stat st {};
    // lstat looks at the name itself, where stat would follow a link and report the file behind it
    // as regular.
    ASSERT_EQ(lstat(dir.path("b.html").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // The subscriber name comes from the configuration, so it must appear although the phone book
    // was refused.
    EXPECT_NE(dir.read("b.html").find("Chef"), std::string::npos);
    EXPECT_NE(errors.str().find("Datei ist eine Verknüpfung, nicht benutzt!"), std::string::npos)
        << errors.str();

    // A pipe as phone book or configuration is refused at once; one as output is not replaced.
    errors.str("");
    // mkfifo fails on a name that exists, so the link and later the configuration are removed
    // first.
    ASSERT_EQ(unlink(dir.path("A.KW2").c_str()), 0);
    ASSERT_EQ(mkfifo(dir.path("A.KW2").c_str(), 0600), 0);
    ASSERT_EQ(unlink(dir.path("RIREZOR.DAT").c_str()), 0);
    // Opening a pipe for reading normally waits for a writer, and none comes here. A report that
    // did so would hang this test instead of failing it.
    ASSERT_EQ(mkfifo(dir.path("RIREZOR.DAT").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(dir.path("p.csv").c_str(), 0600), 0);
    EXPECT_EQ(run({"GEB", dir.path("p.csv")}), REPORT_EXIT_FAILED);
    const auto refused = [this](const std::string& name) {
        return "rirezor-report: " + dir.path(name) +
               ": Keine normale Datei (Gerät oder Pipe), nicht benutzt!\n";
    };
    // In this order: the configuration, the empty directory, its phone book, the output.
    EXPECT_EQ(errors.str(), std::string("rirezor-report: Konfig-File RIREZOR.DAT: Keine normale "
                                        "Datei (Gerät oder Pipe), nicht benutzt!\n") +
                                "rirezor-report: " + dir.path("A.KWZ") +
                                ": Lesefehler auf der Diskette!\n" + refused("A.KW2") +
                                refused("p.csv"));

    // A pipe as the charge file named on the command line.
    errors.str("");
    ASSERT_EQ(mkfifo(dir.path("P.GEB").c_str(), 0600), 0);
    EXPECT_EQ(run({dir.path("P.GEB"), dir.path("c.csv")}), REPORT_EXIT_FAILED);
    // The pipes for configuration and phone book are still in the folder, yet this is the one
    // message: the charge file is refused before the report gets to them.
    EXPECT_EQ(errors.str(), refused("P.GEB"));
}

// A stop signal (systemctl stop, Ctrl+C) while the report is written abandons it: the old file
// stays, no temporary file is left, the program ends with 128 + the signal. The signal is made
// pending before the program starts (a pending signal survives exec; the program holds it
// back), so it is there at the first block of records whatever the timing: for the CSV the
// temporary file exists by then.
TEST_F(ReportProgram, AStopSignalAbandonsTheReportAndLeavesNoTemporaryFile) {
    const std::string program = std::string(RZ_BINARY_DIR) + "/rirezor-report";
    const std::string chargeFile = dir.path("DATEN.GEB");
    // SIGTERM is tried with each of the three formats, the two other signals with the CSV alone.
    const struct {
        int signal;
        std::string output;
    } cases[] = {{SIGTERM, "b.csv"},
                 {SIGTERM, "b.html"},
                 {SIGTERM, "b.xlsx"},
                 {SIGINT, "b.csv"},
                 {SIGHUP, "b.csv"}};
    for (const auto& [stop, output] : cases) {
        dir.write(output, "old");
        const std::string target = dir.path(output);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            sigset_t held;
            sigemptyset(&held);
            sigaddset(&held, stop);
            // The signal must be blocked before it is sent. Otherwise its default action would end
            // the child here, before the program starts.
            sigprocmask(SIG_BLOCK, &held, nullptr);
            kill(getpid(), stop);
            execl(program.c_str(), program.c_str(), chargeFile.c_str(), target.c_str(),
                  static_cast<char*>(nullptr));
            // Reached when execl fails. Without it the child would go on as a second copy of the
            // test; _exit also skips the exit handlers and buffered output inherited from the
            // parent. The code 127 then fails the comparison below.
            _exit(127);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The program must end by its own exit and not be killed by the signal, which the shell
        // would also show as 128 + the signal. For SIGTERM, 15, the expected code is 143.
        ASSERT_TRUE(WIFEXITED(status)) << output;
        EXPECT_EQ(WEXITSTATUS(status), REPORT_EXIT_SIGNAL_BASE + stop) << output;
        EXPECT_EQ(dir.read(output), "old") << output;
        // Temporary names begin with a dot, as the planted links above do, and the fixture makes
        // no such file, so a dot in front means one was left behind.
        for (const auto& file : std::filesystem::directory_iterator(dir.root()))
            EXPECT_NE(file.path().filename().string()[0], '.') << file.path();
    }
}

// The charge file is the user's own choice: a link to it is read.
TEST_F(ReportProgram, AChargeFileNamedOnTheCommandLineMayBeALink) {
    ASSERT_EQ(symlink(dir.path("DATEN.GEB").c_str(), dir.path("AKTUELL.GEB").c_str()), 0);
    // The ten April calls can come from the linked file alone, so the heading and ten rows prove
    // that the link was followed.
    ASSERT_EQ(run({"--month", "04.26", dir.path("AKTUELL.GEB"), dir.path("a.csv")}), REPORT_EXIT_OK)
        << errors.str();
    EXPECT_EQ(csvLines("a.csv").size(), 1u + APRIL_CALLS);
}

}  // namespace
}  // namespace rz
