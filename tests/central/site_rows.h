#pragma once
// The rows of one site in the shared table, as the tests compare them.

#include <string>
#include <vector>

#include "tests/central/pg_cluster.h"

namespace rz {

/// Each row of site in database as "seq|record in hex|call_type|subscriber|call_time|number|
/// units|pbx_amount|amount|counts|counted|duration|currency" ("NULL" for NULL), by seq (the order
/// of one queue file's records; history rows, seq NULL, last) and then id.
std::vector<std::string> siteRows(const PgCluster& cluster, const std::string& database,
                                  const std::string& site);

/// The units of site's rows in the same order: the tests number their records by the units.
std::vector<int> siteUnits(const PgCluster& cluster, const std::string& database,
                           const std::string& site);

}  // namespace rz
