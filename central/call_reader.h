#pragma once
// Reading the shared table "calls" for reports: the sites it holds, the names its rows give
// subscribers, and the rows of some sites through a server-side cursor, a block of rows at a
// time, never the whole result at once. Each row becomes a report row from the columns the
// service stored (amounts, names, currency: its site's settings) and its record, and is shown
// when it passes the display filters as the same entry of a charge file would. All SQL takes
// its values as parameters.

#include <libpq-fe.h>

#include <functional>
#include <string>
#include <vector>

#include "charges/filter_settings.h"
#include "charges/subscriber_table.h"
#include "reports/report_row.h"

namespace rz {

/// Result of a visit of centralRows whose reading failed; its error holds the reason.
constexpr int CENTRAL_READ_FAILED = 1003;

/// Rows read per FETCH.
constexpr int CENTRAL_ROWS_PER_BLOCK = 8192;

struct CallSelection {
    std::vector<std::string> sites;  // the sites whose rows are read, in the order they came in
    FilterSettings filters;          // with the bounds computeFilterBounds gives; no group
};

/// The sites that have rows, in the order of their names. False with error on failure.
bool centralSites(PGconn* connection, std::vector<std::string>& sites, std::string& error);

/// The names the rows of sites give subscribers (CP437, as the configuration keeps them), on
/// the codes without one their initial names. False with error on failure.
bool centralSubscriberNames(PGconn* connection, const std::vector<std::string>& sites,
                            SubscriberTable& names, std::string& error);

/// The currency text of the first row of sites (UTF-8), "" without rows.
bool centralCurrency(PGconn* connection, const std::vector<std::string>& sites,
                     std::string& currency, std::string& error);

/// The shown rows of the selection, in the order they came into the table. A visit reads in a
/// read-only transaction; stopRequested, when given, is asked after every block, and a true
/// answer ends the visit with REPORT_STOPPED. On CENTRAL_READ_FAILED error holds the reason.
/// connection and error must outlive the result.
ShownRows centralRows(PGconn* connection, CallSelection selection, std::string& error,
                      std::function<bool()> stopRequested = {});

}  // namespace rz
