// The database options of rirezord, the history loaded by the real program (once, however
// often it runs), and a refused login that is logged without the password.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "charges/charge_entry.h"
#include "rirezord/service_options.h"
#include "tests/central/pg_cluster.h"
#include "tests/central/site_rows.h"
#include "tests/rirezord/service_fixture.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

// Covers parsing alone, with no server involved. The expected error is compared as a whole text,
// and an empty one means that the command line is accepted. Passwords are refused in both forms of
// connection string, the URL and the key=value list.
TEST(DatabaseCommandLine, OptionsAndTheirErrors) {
    const std::string noPassword =
        "--database: kein Passwort in der Verbindungsangabe: libpq liest es aus ~/.pgpass, "
        "PGPASSFILE oder PGPASSWORD";
    const std::string unreadable =
        "--database: Verbindungsangabe nicht lesbar (libpq: Schlüssel=Wert ... oder "
        "postgresql://...)";
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--port", "COM1", "--database", "postgresql://db.example/calls", "--site", "b", "d"}, ""},
        {{"--database", "host=db dbname=calls", "--load-history", "d"}, ""},
        {{"--port", "COM1", "--database", "postgresql://u:geheim@db/calls", "d"}, noPassword},
        {{"--port", "COM1", "--database", "host=db password=geheim", "d"}, noPassword},
        {{"--port", "COM1", "--database", "host='db", "d"}, unreadable},
        // libpq's text of this fault would quote the password.
        {{"--port", "COM1", "--database", "host=db password geheim", "d"}, unreadable},
        {{"--port", "COM1", "--site", "b", "d"}, "--site braucht --database"},
        {{"--load-history", "d"}, "--load-history braucht --database"},
        {{"--port", "COM1", "--database", "host=db", "--site", "", "d"},
         "--site braucht einen Namen"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseServiceCommandLine(c.arguments).error, c.error) << c.arguments[2];
    // Without --site the site defaults to the host name. The buffer is zeroed and one byte is held
    // back from gethostname, so a name cut to fit still ends in a null byte.
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(
        parseServiceCommandLine({"--port", "COM1", "--database", "host=db", "d"}).options.site,
        host);
}

// Gives each test its own cluster, database and folder. A skip in SetUp also keeps the test body
// from running, so the bodies may rely on conninfo being set. They also name the database
// directly, as db1.
struct DatabaseService : ::testing::Test {
    void SetUp() override {
        if (!cluster.skipReason().empty()) GTEST_SKIP() << cluster.skipReason();
        conninfo = cluster.createDatabase();
    }
    PgCluster cluster;
    std::string conninfo;
    TempFolder folder;
};

// Runs the binary twice over the same folder. Both runs must report the same 4 entries read from 2
// files, but only the first may insert them.
TEST_F(DatabaseService, TheHistoryOfASiteIsLoadedOnce) {
    // Two charge files; a record that one holds twice is two calls.
    std::string first, second;
    // After n = 1, first holds one record and second is a copy of it plus three stray bytes. The
    // two rounds with n = 2 extend only first. A.GEB thus holds units 1, 2, 2 and B.GEB holds 1,
    // which makes 4 whole records.
    for (int n : {1, 2, 2}) {
        ChargeEntry e;
        e.subscriber = 21;
        e.day = 3;
        e.month = 2;
        e.year = 97;
        e.units = static_cast<std::uint16_t>(n);
        const ChargeRecordBytes r = encodeChargeEntry(e);
        first.append(reinterpret_cast<const char*>(r.data()), r.size());
        if (n == 1) second = first + "cut";  // and a cut-off record, which is no call
    }
    folder.write("A.GEB", first);
    folder.write("B.GEB", second);
    const std::vector<std::string> command = {RIREZORD, "--database",     conninfo,     "--site",
                                              "berlin", "--load-history", folder.root()};
    const std::string label = "Datenbank db1 auf " + cluster.socketFolder() + ":5432";
    // The number of new rows expected from each run: 4 into the empty table, then 0.
    for (const char* inserted : {"4", "0"}) {
        Child run(command);
        EXPECT_EQ(run.wait(), 0) << run.output();
        EXPECT_NE(run.output().find("<6>" + label +
                                    ", Standort berlin: 4 Einträge aus 2 "
                                    "Gebührendateien, " +
                                    inserted + " neu\n"),
                  std::string::npos)
            << run.output();
    }
    // Rows are expected in file order, A.GEB before B.GEB. The repeated 2 within A.GEB stays two
    // rows, and the 1 in B.GEB counts as a call of its own although A.GEB has an identical record.
    EXPECT_EQ(siteUnits(cluster, "db1", "berlin"), (std::vector<int>{1, 2, 2, 1}));
}

TEST_F(DatabaseService, ARefusedLoginIsLoggedWithoutThePassword) {
    cluster.exec("CREATE ROLE clerk LOGIN PASSWORD 'richtig'");
    cluster.requirePasswords();
    // The fields are host, port, database, user and password. The wildcards make the entry apply
    // to the socket connection too. The wrong password contains the word that the last check
    // searches for in the log.
    folder.write("pgpass", "*:*:*:clerk:falsch-und-geheim\n");
    // libpq ignores a password file that group or others can access, and the login would then fail
    // for lack of a password instead of a wrong one.
    chmod(folder.path("pgpass").c_str(), 0600);
    // Must be set before the Child is created, because the program inherits the environment at the
    // fork.
    setenv("PGPASSFILE", folder.path("pgpass").c_str(), 1);
    Child run({RIREZORD, "--database",
               "host=" + cluster.socketFolder() + " port=5432 dbname=db1 user=clerk", "--site",
               "berlin", "--load-history", folder.root()});
    const int code = run.wait();
    // Removed before the checks, so that later tests in this process do not inherit the file.
    unsetenv("PGPASSFILE");
    EXPECT_EQ(code, EXIT_DATABASE);
    EXPECT_NE(run.output().find("<3>Datenbank db1 auf " + cluster.socketFolder() +
                                ":5432: connection to server on socket"),
              std::string::npos)
        << run.output();
    EXPECT_NE(run.output().find("password authentication failed for user \"clerk\""),
              std::string::npos)
        << run.output();
    EXPECT_EQ(run.output().find("geheim"), std::string::npos) << run.output();
}

}  // namespace
}  // namespace rz
