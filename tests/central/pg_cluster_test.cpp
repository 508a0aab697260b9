// The throw-away cluster itself: it takes connections on its socket, keeps what was committed
// over a stop and a start, and refuses connections while it is stopped.

#include "tests/central/pg_cluster.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace rz {
namespace {

TEST(PgCluster, KeepsCommittedRowsOverAStopAndAStart) {
    PgCluster cluster;
    if (!cluster.skipReason().empty()) GTEST_SKIP() << cluster.skipReason();
    cluster.createDatabase();
    cluster.exec("CREATE TABLE t (a integer, b text); INSERT INTO t VALUES (1, 'x'), (2, NULL)",
                 "db1");
    cluster.stop();
    EXPECT_THROW(cluster.rows("SELECT 1", "db1"), std::runtime_error);
    cluster.start();
    EXPECT_EQ(cluster.rows("SELECT a, b FROM t ORDER BY a", "db1"),
              (std::vector<std::string>{"1|x", "2|NULL"}));
}

}  // namespace
}  // namespace rz
