// rirezor-report --database against a real server: the rows of a site give the report of the
// charge file they came from, several sites add their table and column, and a database that
// cannot be used says why without the password.

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "charges/charge_entry.h"
#include "charges/real48.h"
#include "config/config_record.h"
#include "rirezor_report/report_command.h"
#include "tests/central/pg_cluster.h"
#include "tests/support/directory_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tmux_session.h"

namespace rz {
namespace {

const DateTime TODAY{2027, 1, 15, 10, 0, 0, 0, 5};

ChargeEntry call(CallType type, int subscriber, int day, int month, int hundredths) {
    ChargeEntry e;
    e.callType = type;
    e.subscriber = static_cast<uint8_t>(subscriber);
    e.day = static_cast<uint8_t>(day);
    e.month = static_cast<uint8_t>(month);
    e.year = 26;
    e.hour = static_cast<uint8_t>(8 + day % 12);
    e.minute = static_cast<uint8_t>(hundredths % 60);
    e.number = "0711" + std::to_string(hundredths);
    e.units = static_cast<uint16_t>(hundredths / 12);
    e.amountHundredths = static_cast<uint32_t>(hundredths);
    if (type == CallType::Memory) e.durationMinutes = 3;
    return e;
}

std::string cents(double amount) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", amount);
    return text;
}

// One site's folder as its program leaves it (configuration and charge file), and its rows in
// the table, made from the same records with the same settings.
struct Site {
    std::string name;
    ConfigRecord record = defaultConfigRecord();
    std::vector<ChargeEntry> entries;
    TempFolder dir;

    void writeFolder() {
        ConfigRecordBytes bytes = encodeConfigRecord(record);
        bytes.back() = configChecksum(bytes);
        dir.write("RIREZOR.DAT", std::string(bytes.begin(), bytes.end()));
        std::string file;
        for (const ChargeEntry& e : entries) {
            const ChargeRecordBytes b = encodeChargeEntry(e);
            file.append(b.begin(), b.end());
        }
        dir.write("DATEN.GEB", file);
    }

    // Loads the site's folder into the table as its service does, with its own settings.
    void loadHistory(const std::string& conninfo) const {
        const auto quoted = [](std::string text) {
            for (std::size_t at = text.find('\''); at != std::string::npos;
                 at = text.find('\'', at + 4))
                text.replace(at, 1, "'\\''");
            return "'" + text + "'";
        };
        EXPECT_EQ(commandOutput(std::string(RZ_BINARY_DIR) + "/rirezord --database " +
                                quoted(conninfo) + " --site " + quoted(name) + " --load-history " +
                                quoted(dir.root()) + " 2>/dev/null; echo $?"),
                  "0\n");
    }
};

class DatabaseReport : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { cluster_ = new PgCluster; }
    static void TearDownTestSuite() {
        delete cluster_;
        cluster_ = nullptr;
    }

    void SetUp() override {
        if (!cluster_->skipReason().empty()) GTEST_SKIP() << cluster_->skipReason();
        conninfo = cluster_->createDatabase();
        database = conninfo.substr(conninfo.rfind('=') + 1);
        std::erase(database, '\'');

        nord.name = "Nord";
        nord.record.currencySymbol = "EU";
        nord.record.subscriberNames[21].name = "Chef";
        // The first directory entry names 0711180 and books its calls on project 3 at 0.115 a
        // unit: amounts between two cents, which the sums must take as the file's report does.
        nord.dir.write("NORD.KWZ", directoryWith("0711180", "M\x81ller & <S\x94hne>"));
        nord.record.projects[2].name = "Umbau; \"Halle\" 3";
        nord.record.projects[2].rate = encodeReal48(0.115);
        nord.record.speedDialProject[1] = 3;
        using enum CallType;
        for (int i = 0; i < 40; ++i)
            nord.entries.push_back(call(Outgoing, 21 + i % 3, 1 + i % 28, 3 + i % 2, 40 + 7 * i));
        nord.entries.push_back(call(Outgoing, 22, 9, 4, 180));
        nord.entries.push_back(call(Incoming, 21, 5, 3, 0));
        nord.entries.push_back(call(Memory, 22, 6, 4, 121));
        nord.entries.push_back(call(Compensation, 23, 30, 4, 50));
        sued.name = "Süd";
        sued.record.currencySymbol = "EU";
        sued.record.subscriberNames[21].name = "Lager";
        for (int i = 0; i < 5; ++i) sued.entries.push_back(call(Outgoing, 21, 2 + i, 4, 300));
        nord.writeFolder();
        sued.writeFolder();

        nord.loadHistory(conninfo);
        sued.loadHistory(conninfo);
    }

    int run(std::vector<std::string> arguments) {
        errors.str("");
        return reportMain(arguments, TODAY, out, errors);
    }
    int fromDatabase(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--database", conninfo});
        return run(arguments);
    }

    static PgCluster* cluster_;
    std::string conninfo, database;
    Site nord, sued;
    TempFolder out_dir;
    std::ostringstream out, errors;
};

PgCluster* DatabaseReport::cluster_ = nullptr;

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
        text.replace(at, from.size(), to), at += to.size();
    return text;
}

// The rows of one site, with every filter, are those of its charge file: the same bytes, the
// HTML apart from the title that names the source.
TEST_F(DatabaseReport, OneSiteGivesTheReportOfItsChargeFile) {
    const std::vector<std::vector<std::string>> filters = {
        {},
        {"--month", "04.26"},
        {"--subscriber", "chef"},
        {"--subscriber", "22", "--hide", "M"},
        {"--hide", "GK", "--after", "09:00"},
        {"--from", "03.03.26", "--to", "20.04.26"},
    };
    for (const std::vector<std::string>& filter : filters) {
        const std::string shown = ::testing::PrintToString(filter);
        for (const std::string output : {"r.csv", "r.html"}) {
            std::vector<std::string> file = filter, table = filter;
            file.insert(file.end(), {nord.dir.path("DATEN.GEB"), out_dir.path("file-" + output)});
            table.insert(table.end(), {"--site", "Nord", out_dir.path("db-" + output)});
            ASSERT_EQ(run(file), REPORT_EXIT_OK) << shown << errors.str();
            ASSERT_EQ(fromDatabase(table), REPORT_EXIT_OK) << shown << errors.str();
            EXPECT_EQ(errors.str(), "");
            const std::string expected =
                replaced(out_dir.read("file-" + output), "Gebührenauswertung DATEN.GEB",
                         "Gebührenauswertung Nord");
            EXPECT_EQ(out_dir.read("db-" + output), expected) << shown << " " << output;
        }
    }
    // The rows hold the directory's name and the project of its number, at its rate.
    const std::string csv = out_dir.read("db-r.csv");
    EXPECT_NE(csv.find(";0711180;Müller & <Söhne>;;15;1.73;EU;3;\"Umbau; \"\"Halle\"\" 3\"\r\n"),
              std::string::npos)
        << csv;
}

std::vector<std::string> lines(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);) all.push_back(line);
    return all;
}

// The text of a figure of the HTML report.
std::string figure(const std::string& html, const std::string& name) {
    std::smatch match;
    const std::regex cell("data-figure=\"" + name + "\">([^<]*)<");
    return std::regex_search(html, match, cell) ? match[1].str() : "(none)";
}

// Several sites: each row begins with its site and is otherwise the row of its site's file;
// the table of the sites holds the sum of each.
TEST_F(DatabaseReport, SeveralSitesGiveATableOfTheSitesAndASiteColumn) {
    for (Site* site : {&nord, &sued}) {
        ASSERT_EQ(run({"--month", "04.26", site->dir.path("DATEN.GEB"),
                       out_dir.path(site->name + ".csv")}),
                  REPORT_EXIT_OK);
        ASSERT_EQ(run({site->dir.path("DATEN.GEB"), out_dir.path(site->name + ".html")}),
                  REPORT_EXIT_OK);
    }
    ASSERT_EQ(fromDatabase({"--month", "04.26", out_dir.path("all.csv")}), REPORT_EXIT_OK)
        << errors.str();
    const std::vector<std::string> all = lines(out_dir.read("all.csv"));
    const std::vector<std::string> fromNord = lines(out_dir.read("Nord.csv"));
    const std::vector<std::string> fromSued = lines(out_dir.read("Süd.csv"));
    ASSERT_EQ(all.size(), fromNord.size() + fromSued.size() - 1);
    EXPECT_EQ(all[0], "\xEF\xBB\xBFStandort;" + fromNord[0].substr(3));
    for (std::size_t i = 1; i < fromNord.size(); ++i) EXPECT_EQ(all[i], "Nord;" + fromNord[i]);
    for (std::size_t i = 1; i < fromSued.size(); ++i)
        EXPECT_EQ(all[fromNord.size() - 1 + i], "Süd;" + fromSued[i]);
    EXPECT_EQ(fromSued[1].substr(0, 9), "G;21;Lage");  // the site's own name of 21

    ASSERT_EQ(fromDatabase({"--site", "Süd", "--site", "Nord", out_dir.path("all.html")}),
              REPORT_EXIT_OK);
    const std::string html = out_dir.read("all.html");
    EXPECT_NE(html.find("<h1>Gebührenauswertung Süd, Nord</h1>"), std::string::npos);
    EXPECT_NE(html.find("<h2>Standorte</h2>"), std::string::npos);
    const std::string nordSum = figure(out_dir.read("Nord.html"), "sum");
    EXPECT_EQ(figure(html, "site-1"), nordSum);  // in the order of the names
    EXPECT_EQ(figure(html, "site-2"), "15.00 EU");
    EXPECT_EQ(figure(html, "sum"), cents(std::stod(nordSum) + 15) + " EU");

    // The workbook: the site in front of each row, the sites' table first in the overview.
    ASSERT_EQ(fromDatabase({out_dir.path("all.xlsx")}), REPORT_EXIT_OK);
    if (std::system("test -x /usr/bin/python3") == 0) {
        const std::string cells =
            commandOutput("/usr/bin/python3 '" + std::string(RZ_SOURCE_DIR) +
                          "/tests/reports/xlsx_cells.py' '" + out_dir.path("all.xlsx") + "'");
        for (const std::string cell :
             {"cell\tA1\tstr\tGeneral\tStandort\n", "cell\tB1\tstr\tGeneral\tTyp\n",
              "cell\tA2\tstr\t@\tNord\n", "cell\tB2\tstr\t@\tG\n",
              "cell\tA2\tstr\tGeneral\tStandort\n", "cell\tA3\tstr\t@\tNord\n",
              "cell\tA4\tstr\t@\tSüd\n"})
            EXPECT_NE(cells.find(cell), std::string::npos) << cell << cells.substr(0, 2000);
    }

    // One site has no table of sites.
    ASSERT_EQ(fromDatabase({"--site", "Süd", out_dir.path("sued.html")}), REPORT_EXIT_OK);
    EXPECT_EQ(out_dir.read("sued.html").find("<h2>Standorte</h2>"), std::string::npos);
}

TEST_F(DatabaseReport, ASiteWithoutRowsGivesAnEmptyReportAndSaysSo) {
    ASSERT_EQ(fromDatabase({"--site", "West", out_dir.path("w.html")}), REPORT_EXIT_OK);
    EXPECT_EQ(errors.str(), "rirezor-report: Standort West hat keine Gespräche in der Datenbank\n");
    const std::string html = out_dir.read("w.html");
    EXPECT_NE(html.find("Zeitraum: keine Gespräche"), std::string::npos);
    EXPECT_NE(html.find("data-figure=\"sum\">0.00 </td>"), std::string::npos);
}

// What the README promises the reports' role: SELECT on calls is enough.
TEST_F(DatabaseReport, ARoleThatMayOnlySelectFromCallsMakesTheReport) {
    cluster_->exec("CREATE ROLE berichte_" + database +
                       " LOGIN; GRANT SELECT ON calls TO berichte_" + database,
                   database);
    conninfo += " user=berichte_" + database;
    ASSERT_EQ(fromDatabase({"--site", "Nord", out_dir.path("n.csv")}), REPORT_EXIT_OK)
        << errors.str();
    EXPECT_EQ(lines(out_dir.read("n.csv")).size(), 1 + nord.entries.size());
}

TEST_F(DatabaseReport, ADatabaseThatCannotBeUsedSaysWhyWithoutThePassword) {
    cluster_->exec("CREATE ROLE gesperrt NOLOGIN", database);
    const struct {
        std::string conninfo;
        std::string error, reason;  // the message begins with error, libpq's reason holds reason
    } cases[] = {
        {"dbname='offen", "--database: Verbindungsangabe nicht lesbar", ""},
        {"dbname=x password Geheim42", "--database: Verbindungsangabe nicht lesbar", ""},
        {"password=Geheim42 " + conninfo, "--database: kein Passwort in der Verbindungsangabe", ""},
        {"postgresql://ich:Geheim42@/" + database, "--database: kein Passwort in der Verbindungsangabe", ""},
        {conninfo + " user=gesperrt", "keine Verbindung zur Datenbank: ", "gesperrt"},
        {conninfo + " port=1", "keine Verbindung zur Datenbank: ", ".s.PGSQL.1"},
        {cluster_->conninfo(), "Datenbank: ", "\"calls\""},  // a database without the table
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run({"--database", c.conninfo, out_dir.path("x.html")}), REPORT_EXIT_FAILED)
            << c.conninfo;
        EXPECT_EQ(errors.str().rfind("rirezor-report: " + c.error, 0), 0u) << errors.str();
        EXPECT_NE(errors.str().find(c.reason), std::string::npos) << errors.str();
        EXPECT_EQ(errors.str().find("Geheim42"), std::string::npos) << errors.str();
        EXPECT_FALSE(out_dir.exists("x.html"));
    }
}

// With passwords required, the report's role logs in with the one its pass file holds; a wrong
// one is refused, and neither is shown.
TEST_F(DatabaseReport, ThePasswordComesFromThePassFileAndAWrongOneIsRefused) {
    const std::string role = "leser_" + database;
    cluster_->exec(
        "CREATE ROLE " + role + " LOGIN PASSWORD 'Geheim42'; GRANT SELECT ON calls TO " + role,
        database);
    cluster_->requirePasswords();
    conninfo += " user=" + role;
    const std::string passFile = out_dir.path("pgpass");
    const auto usePassword = [&](const std::string& password) {
        out_dir.write("pgpass", "*:*:*:" + role + ":" + password + "\n");
        ASSERT_EQ(chmod(passFile.c_str(), 0600), 0);
    };
    ASSERT_EQ(setenv("PGPASSFILE", passFile.c_str(), 1), 0);

    usePassword("Falsch99");
    EXPECT_EQ(fromDatabase({"--site", "Nord", out_dir.path("n.csv")}), REPORT_EXIT_FAILED);
    EXPECT_EQ(errors.str().rfind("rirezor-report: keine Verbindung zur Datenbank: ", 0), 0u)
        << errors.str();
    EXPECT_NE(errors.str().find("password authentication failed"), std::string::npos)
        << errors.str();
    EXPECT_EQ(errors.str().find("Falsch99"), std::string::npos) << errors.str();
    EXPECT_FALSE(out_dir.exists("n.csv"));

    usePassword("Geheim42");
    EXPECT_EQ(fromDatabase({"--site", "Nord", out_dir.path("n.csv")}), REPORT_EXIT_OK)
        << errors.str();
    EXPECT_EQ(errors.str(), "");
    unsetenv("PGPASSFILE");
}

}  // namespace
}  // namespace rz
