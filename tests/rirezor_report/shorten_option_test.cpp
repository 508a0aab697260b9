// rirezor-report --shorten N: numbers without their last N digits, in place of the setting in
// the folder's "RIREZOR.DAT".

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "config/config_record.h"
#include "rirezor_report/report_command.h"
#include "tests/charges/charge_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tmux_session.h"

namespace rz {
namespace {

const DateTime TODAY{2027, 1, 15, 10, 0, 0, 0, 5};

// A refused value leaves the option as if not given. "-1" is taken as the value of --shorten and
// not as another option, and an empty value after the equals sign gets the message about digits,
// while a missing one gets the message about a value.
TEST(ShortenOption, TakesZeroToNineAndNothingElse) {
    const struct {
        std::vector<std::string> arguments;
        int digits;  // -1: not given
        const char* error;
    } cases[] = {
        {{"A.GEB", "b.csv"}, -1, ""},
        {{"--shorten", "3", "A.GEB", "b.csv"}, 3, ""},
        {{"--shorten=0", "A.GEB", "b.csv"}, 0, ""},
        {{"--shorten", "9", "A.GEB", "b.csv"}, 9, ""},
        {{"--shorten", "10", "A.GEB", "b.csv"}, -1,
         "falsche Ziffernzahl für --shorten: 10 (0 bis 9)"},
        {{"--shorten", "-1", "A.GEB", "b.csv"}, -1,
         "falsche Ziffernzahl für --shorten: -1 (0 bis 9)"},
        {{"--shorten=drei", "A.GEB", "b.csv"}, -1,
         "falsche Ziffernzahl für --shorten: drei (0 bis 9)"},
        {{"--shorten=", "A.GEB", "b.csv"}, -1, "falsche Ziffernzahl für --shorten:  (0 bis 9)"},
        {{"A.GEB", "b.csv", "--shorten"}, -1, "--shorten braucht einen Wert"},
    };
    for (const auto& c : cases) {
        const ReportCommandLine line = readReportCommandLine(c.arguments, TODAY);
        EXPECT_EQ(line.error, c.error) << c.arguments[0];
        // Not given is kept apart from 0, because 0 is a setting of its own: whole numbers.
        EXPECT_EQ(line.options.shortenDigits.value_or(-1), c.digits) << c.arguments[0];
        // The accepted lines stop here, since reportMain would go on to open A.GEB, which this
        // test does not create.
        if (*c.error == '\0') continue;
        std::ostringstream out, errors;
        EXPECT_EQ(reportMain(c.arguments, TODAY, out, errors), REPORT_EXIT_USAGE);
        EXPECT_EQ(errors.str(),
                  "rirezor-report: " + std::string(c.error) + "\nHilfe: rirezor-report --help\n");
    }
}

// The program itself on a folder whose configuration shortens by 3, or not at all.
TEST(ShortenOption, TheProgramShortensAsTheOptionOrElseTheFolderSays) {
    // The number has nine digits: shortened by 3 it keeps six, by 9 none. The fourth case matters
    // most: a given 0 must win over the folder's 3.
    const struct {
        int folderDigits;
        const char* option;
        const char* number;  // of the CSV's line
    } cases[] = {
        {0, "", "071112345"},
        {3, "", "071112xxx"},
        {0, "--shorten 3 ", "071112xxx"},
        {3, "--shorten 0 ", "071112345"},
        {3, "--shorten=9 ", "xxxxxxxxx"},
    };
    const std::string program = std::string(RZ_BINARY_DIR) + "/rirezor-report ";
    for (const auto& c : cases) {
        // Each case has its own folder, so no configuration or output of the case before can be
        // read by mistake.
        TempFolder dir;
        ConfigRecord record = defaultConfigRecord();
        record.shortenDigits = static_cast<uint8_t>(c.folderDigits);
        record.currencySymbol = "EU";
        ConfigRecordBytes config = encodeConfigRecord(record);
        // Set after all changes to the record, as the program refuses a configuration with a wrong
        // checksum.
        config.back() = configChecksum(config);
        dir.write("RIREZOR.DAT", std::string(config.begin(), config.end()));
        ChargeEntry call = numberedEntry(1);
        call.number = "071112345";
        dir.write("DATEN.GEB", recordBytes(call));

        // Each option text ends with its own space, and an empty one adds nothing. With both
        // streams joined, "0\n" also means that no message was printed.
        EXPECT_EQ(commandOutput(program + c.option + "'" + dir.path("DATEN.GEB") + "' '" +
                                dir.path("b.csv") + "' 2>&1; echo $?"),
                  "0\n")
            << c.option;
        const std::string csv = dir.read("b.csv");
        // The text after the first line end, behind the heading, must be exactly one row, so a
        // second record would fail too.
        EXPECT_EQ(csv.substr(csv.find("\r\n") + 2),
                  "G;11;11;1998-03-02;09:01;" + std::string(c.number) + ";;;1;0.12;EU;;\r\n")
            << c.folderDigits << " " << c.option;
    }
}

TEST(ShortenOption, TheHelpNamesIt) {
    const std::string usage = reportUsage();
    // The wording is fixed together with its line break and indent, so a new layout of the help
    // needs a change here.
    EXPECT_NE(usage.find("  --shorten N           Rufnummern um N Ziffern kürzen: die letzten N "
                         "Ziffern als x\n                        (0 bis 9, 0 = ganze "
                         "Rufnummern), statt der Einstellung in RIREZOR.DAT\n"),
              std::string::npos);
}

}  // namespace
}  // namespace rz
