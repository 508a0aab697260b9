#include "central/pg_connection.h"

#include <cstring>

namespace rz {
namespace {

std::string oneLine(const char* text) {
    std::string line = text ? text : "";
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
    for (char& c : line)
        if (c == '\n') c = ' ';
    return line;
}

bool succeeded(const PGresult* result) {
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

}  // namespace

std::string conninfoProblem(const std::string& conninfo) {
    // libpq's own text of a parse error is not shown: it quotes the text around the fault,
    // which may be a password.
    char* parseError = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &parseError);
    PQfreemem(parseError);
    if (!options)
        return "Verbindungsangabe nicht lesbar (libpq: Schlüssel=Wert ... oder "
               "postgresql://...)";
    bool password = false;
    for (const PQconninfoOption* o = options; o->keyword; ++o)
        if (std::strcmp(o->keyword, "password") == 0 && o->val && *o->val) password = true;
    PQconninfoFree(options);
    return password ? "kein Passwort in der Verbindungsangabe: libpq liest es aus ~/.pgpass, "
                      "PGPASSFILE oder PGPASSWORD"
                    : std::string();
}

PgConnection connectDatabase(const std::string& conninfo, std::string& error, std::string& label) {
    // A host that does not answer holds the attempt no longer than 10 s (unless the connection
    // string says otherwise), so that a stop of the service is not kept waiting for minutes.
    const char* const keywords[] = {"connect_timeout", "dbname", nullptr};
    const char* const values[] = {"10", conninfo.c_str(), nullptr};
    PgConnection connection(PQconnectdbParams(keywords, values, 1));
    if (!connection) {
        error = "kein Speicher für die Verbindung";
        return nullptr;
    }
    label = databaseLabel(connection.get());
    // The server's notices ("already exists, skipping") would go to standard error, which is
    // the service's log.
    PQsetNoticeProcessor(
        connection.get(), [](void*, const char*) {}, nullptr);
    if (PQstatus(connection.get()) != CONNECTION_OK) {
        error = pgErrorText(connection.get());
        return nullptr;
    }
    return connection;
}

std::string databaseLabel(PGconn* connection) {
    const auto text = [](const char* value) { return std::string(value ? value : ""); };
    return text(PQdb(connection)) + " auf " + text(PQhost(connection)) + ":" +
           text(PQport(connection));
}

std::string pgErrorText(PGconn* connection) {
    return oneLine(PQerrorMessage(connection));
}

PgResult execParams(PGconn* connection, const char* sql, int count, const char* const* values,
                    std::string& error) {
    PgResult result(PQexecParams(connection, sql, count, nullptr, values, nullptr, nullptr, 0));
    if (!succeeded(result.get())) {
        error = pgErrorText(connection);
        return nullptr;
    }
    return result;
}

bool execCommand(PGconn* connection, const char* sql, std::string& error) {
    const PgResult result(PQexec(connection, sql));
    if (succeeded(result.get())) return true;
    error = pgErrorText(connection);
    return false;
}

}  // namespace rz
