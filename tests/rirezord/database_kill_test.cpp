// A service with a database killed with SIGKILL at every step of a batch (queued, written to
// the spool, on disk there, published) and started again: the shared table then holds exactly
// the records that reached rirezor, each once, in their order.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "rirezord/service.h"
#include "tests/central/pg_cluster.h"
#include "tests/central/site_rows.h"
#include "tests/rirezord/service_fixture.h"

namespace rz {
namespace {

struct DatabaseKill {
    const char* name;
    SpoolStep step;
};

void PrintTo(const DatabaseKill& c, std::ostream* out) {
    *out << c.name;
}

class DatabaseKillTest : public ServiceFixture,
                         public ::testing::WithParamInterface<DatabaseKill> {};

// The service that is killed, in a process of its own started afresh from this test program
// (see ServiceKillChild); disabled, so that only the parent runs it.
TEST(DatabaseKillChild, DISABLED_RunsTheServiceUntilItIsKilled) {
    ServiceOptions options;
    if (const char* database = std::getenv("RIREZORD_TEST_DATABASE")) options.database = database;
    options.site = "berlin";
    if (!runServiceUntilKilled(options)) GTEST_SKIP() << "only as the child of DatabaseKillTest";
}

TEST_P(DatabaseKillTest, TheTableHoldsWhatReachedRirezorOnce) {
    PgCluster cluster;
    if (!cluster.skipReason().empty()) GTEST_SKIP() << cluster.skipReason();
    const std::string database = cluster.createDatabase();
    const std::string text =
        runKilledChild("DatabaseKillChild.DISABLED_RunsTheServiceUntilItIsKilled", GetParam().step,
                       {{"RIREZORD_TEST_DATABASE", database}});
    if (HasFailure()) return;

    // Started again (the binary, --once: it puts the queue in before it ends), one more line.
    take();
    const std::vector<std::string> command = {
        RIREZORD, "--port",     options.portName, "--firmware", "1",      "--once",     "--quiet",
        "300",    "--database", database,         "--site",     "berlin", folder.root()};
    {
        Child service(command);
        ASSERT_TRUE(service.waitFor("RTS aktiv")) << service.output();
        send(numberedLine(20));
        EXPECT_EQ(service.wait(), 0) << service.output();
        // A batch queued but not yet in the spool is put there.
        if (GetParam().step == SpoolStep::Queued) {
            EXPECT_NE(
                service.output().find("<6>1 Einträge aus RIREZORD.DBQ in RIREZORD.SPL übernommen"),
                std::string::npos)
                << service.output();
        }
    }
    take();
    {
        Child service(command);  // publishes what waited for the name
        EXPECT_EQ(service.wait(), 0) << service.output();
    }
    take();
    const std::string name = database.substr(database.rfind("dbname='") + 8);
    const std::vector<int> rows = siteUnits(cluster, name.substr(0, name.size() - 1), "berlin");
    EXPECT_EQ(rows, taken);
    EXPECT_EQ(taken.back(), 20);
    for (const int n : taken) EXPECT_EQ(std::count(taken.begin(), taken.end(), n), 1) << n;
}

INSTANTIATE_TEST_SUITE_P(AtEveryStep, DatabaseKillTest,
                         ::testing::Values(DatabaseKill{"Queued", SpoolStep::Queued},
                                           DatabaseKill{"Written", SpoolStep::Written},
                                           DatabaseKill{"Flushed", SpoolStep::Flushed},
                                           DatabaseKill{"Published", SpoolStep::Published}),
                         [](const ::testing::TestParamInfo<DatabaseKill>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace rz
