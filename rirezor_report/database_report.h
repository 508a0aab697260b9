#pragma once
// The report of rirezor-report --database: the rows of the shared table "calls" of the sites
// asked for, with the filters of the command line. The connection string is libpq's; one that
// holds a password is refused (it would stand in the process list), and no message names more
// of it than libpq's own reason.

#include <functional>
#include <ostream>
#include <string>

#include "central/pg_connection.h"
#include "reports/report_summary.h"
#include "rirezor_report/report_command.h"

namespace rz {

struct DatabaseReport {
    PgConnection connection;
    std::string readError;  // why a visit of input.rows failed (CENTRAL_READ_FAILED)
    ReportInput input;
};

/// Connects to options.database and makes report.input, made at now; stopRequested is asked
/// between blocks of rows. Returns REPORT_EXIT_OK, or the exit code after a message on errors
/// ("rirezor-report: ..."). report must stay where it is while its input is used.
int prepareDatabaseReport(const ReportOptions& options, const DateTime& now,
                          std::function<bool()> stopRequested, std::ostream& errors,
                          DatabaseReport& report);

}  // namespace rz
