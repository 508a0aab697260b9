// The real programs of many sites: two PBX simulators, two rirezord writing to one database as
// two sites; while the calls arrive the server is stopped and started again, and one service is
// killed with SIGKILL and started again. Then each site's rows equal the records its service
// published to rirezor, none twice, the report from the database equals the report of a charge
// file of those records, and the service that ran through it logged the database's loss and
// return once each.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "charges/charge_file.h"
#include "rirezord/spool.h"
#include "tests/central/pg_cluster.h"
#include "tests/central/site_rows.h"
#include "tests/rirezord/service_fixture.h"
#include "tests/support/eventually.h"

namespace rz {
namespace {

const std::string PBXSIM = std::string(RZ_BINARY_DIR) + "/tools/pbxsim";
constexpr int LINES = 150;

struct Site {
    std::string name;
    int first = 0;  // the units of its first line; the others count on
    TempFolder folder;
    std::unique_ptr<Child> pbx, service;
    std::string pty;
    std::vector<int> published;  // the units of what it published, as rirezor took it
    std::string records;         // the records of what it published

    int last() const { return first + LINES - 1; }
    void startPbx() {
        std::string lines;
        for (int n = first; n <= last(); ++n) lines += numberedLine(n) + "\n";
        folder.write("lines.txt", lines);
        pbx = std::make_unique<Child>(std::vector<std::string>{
            PBXSIM, "--pty", "--file", folder.path("lines.txt"), "--interval", "15", "--firmware",
            "2", "--delay", "1000", "--stall", "60"});
        ASSERT_TRUE(pbx->waitFor("\n")) << pbx->output();
        pty = pbx->output().substr(0, pbx->output().find('\n'));
    }
    void startService(const std::string& database) {
        service = std::make_unique<Child>(
            std::vector<std::string>{RIREZORD, "--port", pty, "--firmware", "2", "--database",
                                     database, "--site", name, folder.root()});
        ASSERT_TRUE(service->waitFor("RTS aktiv")) << service->output();
    }
    /// Takes a published log file as rirezor would.
    void take() {
        const std::string log = folder.path(PUBLISHED_LOG_NAME);
        std::vector<ChargeEntry> entries;
        if (!folder.exists(PUBLISHED_LOG_NAME) || readChargeFile(log, entries) != 0) return;
        for (const ChargeEntry& e : entries) published.push_back(e.units);
        records += folder.read(PUBLISHED_LOG_NAME);
        unlink(log.c_str());
    }
    /// The service stopped with SIGTERM; its whole log.
    std::string stop() {
        kill(service->pid(), SIGTERM);
        EXPECT_EQ(service->wait(), 0);
        return service->output();
    }
};

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(DatabaseEndToEnd, EachSiteHoldsWhatItsServicePublishedOnceThroughARestartAndAKill) {
    PgCluster cluster;
    if (!cluster.skipReason().empty()) GTEST_SKIP() << cluster.skipReason();
    const std::string database = cluster.createDatabase();
    Site sites[2];
    sites[0].name = "berlin";
    sites[0].first = 1;
    sites[1].name = "essen";
    sites[1].first = 1001;
    for (Site& site : sites) {
        site.startPbx();
        site.startService(database);
    }
    Site& berlin = sites[0];
    const auto takeUntil = [&](const std::function<bool()>& done) {
        return eventually(
            [&] {
                for (Site& site : sites) site.take();
                return done();
            },
            std::chrono::seconds(60), std::chrono::milliseconds(20));
    };
    // The server goes away while the calls come, and comes back.
    ASSERT_TRUE(takeUntil([&] { return berlin.published.size() >= 20; }));
    cluster.stop();
    const size_t whileDown = berlin.published.size();
    ASSERT_TRUE(takeUntil([&] { return berlin.published.size() >= whileDown + 15; }));
    cluster.start();
    // The service of one site is killed and started again.
    ASSERT_TRUE(takeUntil([&] { return berlin.published.size() >= 70; }));
    kill(berlin.service->pid(), SIGKILL);
    berlin.service->wait();
    const std::string killedLog = berlin.service->output();
    berlin.startService(database);
    ASSERT_TRUE(takeUntil([&] {
        return std::all_of(std::begin(sites), std::end(sites), [](const Site& site) {
            return !site.published.empty() && site.published.back() == site.last();
        });
    }));

    for (Site& site : sites) {
        SCOPED_TRACE(site.name);
        const std::string name = database.substr(database.rfind("dbname='") + 8);
        const auto rows = [&] {
            return siteUnits(cluster, name.substr(0, name.size() - 1), site.name);
        };
        EXPECT_TRUE(eventually([&] { return rows() == site.published; }, std::chrono::seconds(30),
                               std::chrono::milliseconds(50)));
        EXPECT_EQ(rows(), site.published);
        EXPECT_TRUE(std::is_sorted(site.published.begin(), site.published.end()));
        EXPECT_EQ(std::adjacent_find(site.published.begin(), site.published.end()),
                  site.published.end());

        // The report of the site from the database is that of the charge file rirezor would
        // have made of what was published.
        site.folder.write("ALLES.GEB", site.records);
        const std::string report = std::string(RZ_BINARY_DIR) + "/rirezor-report ";
        ASSERT_EQ(std::system((report + "'" + site.folder.path("ALLES.GEB") + "' '" +
                               site.folder.path("file.csv") + "' 2>/dev/null")
                                  .c_str()),
                  0);
        ASSERT_EQ(std::system((report + "--database \"" + database + "\" --site " + site.name +
                               " '" + site.folder.path("table.csv") + "' 2>/dev/null")
                                  .c_str()),
                  0);
        const std::string fromFile = site.folder.read("file.csv");
        EXPECT_TRUE(site.folder.read("table.csv") == fromFile);
        EXPECT_EQ(std::count(fromFile.begin(), fromFile.end(), '\n'),
                  static_cast<long>(site.published.size()) + 1);  // the heading and a row each
    }
    // The killed service loses what it had read and not yet acknowledged; the other nothing.
    EXPECT_EQ(sites[1].published.size(), static_cast<size_t>(LINES));
    // The loss and the return of the database, once each, in the log of the service that ran
    // through it.
    const std::string essen = sites[1].stop();
    EXPECT_EQ(count(essen, " - die Einträge warten in RIREZORD.DBQ"), 1u) << essen;
    EXPECT_EQ(count(essen, " wieder erreichbar"), 1u) << essen;
    // The killed one saw the loss; it may have been killed before it saw the return.
    EXPECT_EQ(count(killedLog, " - die Einträge warten in RIREZORD.DBQ"), 1u) << killedLog;
    berlin.stop();
}

}  // namespace
}  // namespace rz
