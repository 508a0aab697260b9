/*
 * Reads one site's rows of the calls table through PgCluster::rows, either as whole joined lines
 * or as their units alone.
 */
#include "tests/central/site_rows.h"

namespace rz {
namespace {

std::string siteCondition(const std::string& site) {
    std::string quoted = "'";
    // A quote is doubled so that it stays inside the SQL literal: a'b gives site = 'a''b'.
    for (char c : site) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return "site = " + quoted + "'";
}

}  // namespace

std::vector<std::string> siteRows(const PgCluster& cluster, const std::string& database,
                                  const std::string& site) {
    return cluster.rows(
        "SELECT seq, encode(record, 'hex'), call_type, subscriber, call_time, "
        "number, units, pbx_amount, amount, counts, counted, duration, currency "
        "FROM calls WHERE " +
            siteCondition(site) + " ORDER BY seq NULLS LAST, id",
        database);
}

std::vector<int> siteUnits(const PgCluster& cluster, const std::string& database,
                           const std::string& site) {
    std::vector<int> units;
    for (const std::string& row :
         cluster.rows("SELECT units FROM calls WHERE " + siteCondition(site) +
                          " ORDER BY seq NULLS LAST, id",
                      database))
        units.push_back(std::stoi(row));
    return units;
}

}  // namespace rz
