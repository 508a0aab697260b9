#include "rirezor_report/report_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "charges/charge_entry.h"
#include "config/config_record.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tmux_session.h"
#include "ui/error_catalog.h"

namespace rz {
namespace {

const DateTime TODAY{2027, 1, 15, 10, 0, 0, 0, 5};

ReportCommandLine readLine(const std::vector<std::string>& arguments) {
    return readReportCommandLine(arguments, TODAY);
}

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

TEST(ReportCommandLine, OptionsSetTheFiltersOfTheFilterMenu) {
    const struct {
        std::vector<std::string> arguments;
        std::string dates;
    } cases[] = {
        {{"A.GEB", "b.html"}, "-"},
        {{"--from", "1.2.26", "--to=14.2.26", "A.GEB", "b.html"}, "1.2.26-14.2.26"},
        {{"--from", "01.02.2026", "A.GEB", "b.html"}, "1.2.20-"},  // as the menu reads it
        {{"--month", "02.24", "A.GEB", "b.html"}, "1.2.24-29.2.24"},
        {{"--month=2.26", "A.GEB", "b.html"}, "1.2.26-28.2.26"},
        {{"--last-month", "A.GEB", "b.html"}, "1.12.26-31.12.26"},
    };
    for (const auto& c : cases) {
        const ReportCommandLine line = readLine(c.arguments);
        EXPECT_EQ(line.error, "") << c.arguments[0];
        EXPECT_EQ(dateRange(line.options.filters), c.dates) << c.arguments[0];
        EXPECT_EQ(line.options.chargeFile, "A.GEB");
    }

    const ReportCommandLine line = readLine({"--after", "8:00", "--before", "17:30", "--hide",
                                             "kV", "--subscriber", "Chef", "--directory",
                                             "X.KWZ", "--", "-A.GEB", "Bericht.XLSX"});
    ASSERT_EQ(line.error, "");
    const ReportOptions& o = line.options;
    EXPECT_TRUE(o.filters.fromTimeActive && o.filters.toTimeActive);
    EXPECT_EQ(o.filters.fromHour * 100 + o.filters.fromMinute, 800);
    EXPECT_EQ(o.filters.toHour * 100 + o.filters.toMinute, 1730);
    EXPECT_TRUE(o.filters.filterOutgoing && o.filters.filterMemory);
    EXPECT_FALSE(o.filters.filterIncoming || o.filters.filterTransferred);
    EXPECT_EQ(o.subscriberText, "Chef");
    EXPECT_EQ(o.directoryFile, "X.KWZ");
    EXPECT_EQ(o.chargeFile, "-A.GEB");
    EXPECT_EQ(o.kind, ReportKind::Xlsx);
    EXPECT_EQ(readLine({"A.GEB", "b.Csv"}).options.kind, ReportKind::Csv);
    EXPECT_TRUE(readLine({"A.GEB", "--help"}).options.help);
}

TEST(ReportCommandLine, WrongCommandLinesSayWhatIsWrong) {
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
        {{"--from", "32.1.26", "A.GEB", "b.html"}, "falsches Datum für --from: 32.1.26 (TT.MM.JJ)"},
        {{"--to", "heute", "A.GEB", "b.html"}, "falsches Datum für --to: heute (TT.MM.JJ)"},
        {{"--after", "24:00", "A.GEB", "b.html"},
         "falsche Uhrzeit für --after: 24:00 (HH:MM, 00:00 - 23:59)"},
        {{"--month", "13.26", "A.GEB", "b.html"}, "falscher Monat für --month: 13.26 (MM.JJ)"},
        {{"--month", "1.26", "--from", "1.1.26", "A.GEB", "b.html"},
         "--month und --last-month gehen nicht mit --from oder --to oder miteinander"},
        {{"--hide", "GX", "A.GEB", "b.html"}, "--hide kennt nur G, K, V und M: GX"},
        {{"--subscriber=", "A.GEB", "b.html"}, "--subscriber braucht einen Wert"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readLine(c.arguments).error, c.error);
        std::ostringstream out, errors;
        EXPECT_EQ(reportMain(c.arguments, TODAY, out, errors), REPORT_EXIT_USAGE);
        EXPECT_EQ(errors.str(),
                  "rirezor-report: " + c.error + "\nHilfe: rirezor-report --help\n");
    }
}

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
    static constexpr int MARCH_CALLS = 1500;
    static constexpr int APRIL_CALLS = 10;
    TempFolder dir;
    std::ostringstream out, errors;

    ReportProgram() {
        ConfigRecord record = defaultConfigRecord();
        record.currencySymbol = "EU";
        record.subscriberNames[21].name = "Chef";
        writeConfig(record, true);
        std::string file;
        for (int i = 0; i < MARCH_CALLS; ++i) file += image(call(21, 1 + i % 31, 3, 100 + i));
        for (int i = 0; i < APRIL_CALLS; ++i) file += image(call(22, 1 + i, 4, 50));
        dir.write("DATEN.GEB", file);
    }
    void writeConfig(const ConfigRecord& record, bool rightChecksum) {
        ConfigRecordBytes bytes = encodeConfigRecord(record);
        bytes.back() = static_cast<uint8_t>(configChecksum(bytes) + (rightChecksum ? 0 : 1));
        dir.write("RIREZOR.DAT", std::string(bytes.begin(), bytes.end()));
    }
    static std::string image(const ChargeEntry& e) {
        const ChargeRecordBytes b = encodeChargeEntry(e);
        return std::string(b.begin(), b.end());
    }
    int run(std::vector<std::string> arguments) {
        for (std::string& a : arguments)
            if (a == "GEB") a = dir.path("DATEN.GEB");
        return reportMain(arguments, TODAY, out, errors);
    }
    std::vector<std::string> csvLines(const std::string& name) {
        std::vector<std::string> lines;
        std::istringstream in(dir.read(name));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(ReportProgram, ReadsEveryRecordWithTheFolderCostsAndNames) {
    ASSERT_EQ(run({"--subscriber", "chef", "GEB", dir.path("m.csv")}), REPORT_EXIT_OK)
        << errors.str();
    const std::vector<std::string> lines = csvLines("m.csv");
    ASSERT_EQ(lines.size(), 1u + MARCH_CALLS);
    EXPECT_EQ(lines[1], "G;21;Chef;2026-03-01;10:00;0711100;;;8;1.00;EU;;\r");
    EXPECT_EQ(errors.str(), "");

    ASSERT_EQ(run({"--month", "04.26", "GEB", dir.path("a.csv")}), REPORT_EXIT_OK);
    EXPECT_EQ(csvLines("a.csv").size(), 1u + APRIL_CALLS);
    ASSERT_EQ(run({"--hide", "G", "GEB", dir.path("none.html")}), REPORT_EXIT_OK);
    EXPECT_NE(dir.read("none.html").find("Zeitraum: keine Gespräche"), std::string::npos);
}

TEST_F(ReportProgram, FailuresEndWithExitCodeOneAndTheirText) {
    EXPECT_EQ(run({dir.path("FEHLT.GEB"), dir.path("b.html")}), REPORT_EXIT_FAILED);
    EXPECT_EQ(errors.str(), "rirezor-report: " +
                                cp437ToUtf8(dosErrorText(IO_FILE_NOT_FOUND,
                                                         dir.path("FEHLT.GEB"))) + "\n");
    errors.str("");
    EXPECT_EQ(run({"GEB", dir.path("fehlt/b.html")}), REPORT_EXIT_FAILED);
    EXPECT_NE(errors.str().find(cp437ToUtf8(dosErrorText(IO_PATH_NOT_FOUND, ""))),
              std::string::npos)
        << errors.str();
    errors.str("");
    writeConfig(defaultConfigRecord(), false);
    EXPECT_EQ(run({"GEB", dir.path("b.html")}), REPORT_EXIT_FAILED);
    EXPECT_EQ(errors.str(), "rirezor-report: [41] Prüfsumme in der Konfigurationsdatei falsch\n");
    EXPECT_FALSE(dir.exists("b.html"));
}

TEST_F(ReportProgram, AnUnknownSubscriberOrTwoDirectoriesAreWrongCommandLines) {
    EXPECT_EQ(run({"--subscriber", "Xyz", "GEB", dir.path("b.html")}), REPORT_EXIT_USAGE);
    EXPECT_EQ(errors.str(), "rirezor-report: Teilnehmer nicht erkannt: Xyz\n");
    errors.str("");
    dir.write("A.KWZ", "");
    dir.write("B.KWZ", "");
    EXPECT_EQ(run({"GEB", dir.path("b.html")}), REPORT_EXIT_USAGE);
    EXPECT_NE(errors.str().find("--directory"), std::string::npos);
}

TEST_F(ReportProgram, TheProgramAnswersHelpAndItsExitCodes) {
    const std::string program = std::string(RZ_BINARY_DIR) + "/rirezor-report";
    EXPECT_EQ(commandOutput(program + " --help").substr(0, 37),
              "Aufruf: rirezor-report [Optionen] GEB");
    EXPECT_EQ(commandOutput(program + " --bunt 2>&1; echo $?"),
              "rirezor-report: unbekannte Option --bunt\nHilfe: rirezor-report --help\n2\n");
    EXPECT_EQ(commandOutput(program + " '" + dir.path("DATEN.GEB") + "' '" + dir.path("b.csv") +
                            "'; echo $?"),
              "0\n");
    EXPECT_EQ(csvLines("b.csv").size(), 1u + MARCH_CALLS + APRIL_CALLS);
}

// Anyone who can write the folder may plant links and pipes under the names the report derives
// or creates: nothing outside the folder is written, nothing hangs, the report still comes out.
TEST_F(ReportProgram, LinksAndPipesPlantedInTheFolderAreNotFollowedNorWaitedFor) {
    TempFolder outside;
    outside.write("victim", "keep");
    for (int pid = getpid(); pid < getpid() + 50; ++pid)
        ASSERT_EQ(symlink(outside.path("victim").c_str(),
                          dir.path(".b.html.tmp" + std::to_string(pid)).c_str()), 0);
    ASSERT_EQ(symlink("/dev/zero", dir.path("A.KW2").c_str()), 0);
    dir.write("A.KWZ", "");
    ASSERT_EQ(run({"GEB", dir.path("b.html")}), REPORT_EXIT_OK) << errors.str();
    EXPECT_EQ(outside.read("victim"), "keep");
    struct stat st {};
    ASSERT_EQ(lstat(dir.path("b.html").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_NE(dir.read("b.html").find("Chef"), std::string::npos);
    EXPECT_NE(errors.str().find("Datei ist eine Verknüpfung, nicht benutzt!"), std::string::npos)
        << errors.str();

    // A pipe as phone book or configuration is refused at once; one as output is not replaced.
    errors.str("");
    ASSERT_EQ(unlink(dir.path("A.KW2").c_str()), 0);
    ASSERT_EQ(mkfifo(dir.path("A.KW2").c_str(), 0600), 0);
    ASSERT_EQ(unlink(dir.path("RIREZOR.DAT").c_str()), 0);
    ASSERT_EQ(mkfifo(dir.path("RIREZOR.DAT").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(dir.path("p.csv").c_str(), 0600), 0);
    EXPECT_EQ(run({"GEB", dir.path("p.csv")}), REPORT_EXIT_FAILED);
    const std::string refused = "rirezor-report: Keine normale Datei (Gerät oder Pipe), nicht benutzt!\n";
    // In this order: the configuration, the empty directory, its phone book, the output.
    EXPECT_EQ(errors.str(),
              refused + "rirezor-report: Lesefehler auf der Diskette!\n" + refused + refused);

    // A pipe as the charge file named on the command line.
    errors.str("");
    ASSERT_EQ(mkfifo(dir.path("P.GEB").c_str(), 0600), 0);
    EXPECT_EQ(run({dir.path("P.GEB"), dir.path("c.csv")}), REPORT_EXIT_FAILED);
    EXPECT_EQ(errors.str(), refused);
}

// The charge file is the user's own choice: a link to it is read.
TEST_F(ReportProgram, AChargeFileNamedOnTheCommandLineMayBeALink) {
    ASSERT_EQ(symlink(dir.path("DATEN.GEB").c_str(), dir.path("AKTUELL.GEB").c_str()), 0);
    ASSERT_EQ(run({"--month", "04.26", dir.path("AKTUELL.GEB"), dir.path("a.csv")}),
              REPORT_EXIT_OK)
        << errors.str();
    EXPECT_EQ(csvLines("a.csv").size(), 1u + APRIL_CALLS);
}

}  // namespace
}  // namespace rz
