#pragma once
// A connection to the shared database through libpq. The connection string is libpq's own (a
// postgresql:// URI or key=value pairs); a password in it is refused, since it would stand on
// a command line and in the process list: libpq takes it from ~/.pgpass, PGPASSFILE or its
// environment. The database is named in logs by host, port and name only.

#include <libpq-fe.h>

#include <memory>
#include <string>

namespace rz {

struct PgConnectionCloser {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};
using PgConnection = std::unique_ptr<PGconn, PgConnectionCloser>;

struct PgResultClearer {
    void operator()(PGresult* result) const { PQclear(result); }
};
using PgResult = std::unique_ptr<PGresult, PgResultClearer>;

/// Why conninfo cannot be used (libpq cannot read it, or it holds a password); empty if usable.
std::string conninfoProblem(const std::string& conninfo);

/// Connects; on failure the connection is null and error holds libpq's reason (one line).
/// label receives databaseLabel of the database tried, also when that failed.
PgConnection connectDatabase(const std::string& conninfo, std::string& error, std::string& label);

/// "dbname on host:port" of an open connection (a socket folder as the host).
std::string databaseLabel(PGconn* connection);

/// libpq's last error of connection as one line, without its trailing line break.
std::string pgErrorText(PGconn* connection);

/// Runs sql with text parameters (nullptr: NULL); true when it succeeded (rows or a command),
/// else error holds the reason.
PgResult execParams(PGconn* connection, const char* sql, int count, const char* const* values,
                    std::string& error);

/// Runs statements without parameters (several, separated by ";"); false with error on
/// failure.
bool execCommand(PGconn* connection, const char* sql, std::string& error);

}  // namespace rz
