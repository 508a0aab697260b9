/*
 * Keeps the layout of the table calls and puts service rows in. prepareCallsTable has to succeed
 * before rows are written: it creates or upgrades the table in one transaction. insertServiceCalls
 * then takes the site's lock, binds the rows one by one to a single statement and commits them
 * together. The column list, the cast list and fillCallRowParameters describe the same 18 values
 * and have to change together.
 */
#include "central/calls_table.h"

#include <cstdio>

#include "central/pg_connection.h"

namespace rz {

// Parameter $n is texts[n - 1] of CallRowParameters. id and inserted_at are absent, as the table's
// defaults fill them.
const char* const CALL_ROW_COLUMNS =
    "site, seq, record, call_type, subscriber, subscriber_name, call_time, number, "
    "directory_name, units, pbx_amount, amount, counts, counted, project, project_name, "
    "duration, currency";
const char* const CALL_ROW_VALUES =
    "$1::text, $2::bigint, $3::bytea, $4::char(1), $5::smallint, $6::text, $7::timestamp, "
    "$8::text, $9::text, $10::integer, $11::numeric, $12::numeric, $13::boolean, $14::double "
    "precision, "
    "$15::smallint, $16::text, $17::interval, $18::text";

namespace {

// seq may be NULL: such a row is a history row, which a service row can claim later.
constexpr const char* CREATE_TABLE = R"(
CREATE TABLE calls (
  id              bigserial PRIMARY KEY,
  site            text        NOT NULL,
  seq             bigint,
  record          bytea       NOT NULL,
  call_type       char(1)     NOT NULL,
  subscriber      smallint    NOT NULL,
  subscriber_name text        NOT NULL,
  call_time       timestamp,
  number          text        NOT NULL,
  directory_name  text        NOT NULL,
  units           integer     NOT NULL,
  pbx_amount      numeric(10,2) NOT NULL,
  amount          numeric(12,2) NOT NULL,
  counts          boolean     NOT NULL,
  counted         double precision NOT NULL,
  project         smallint    NOT NULL,
  project_name    text        NOT NULL,
  duration        interval,
  currency        text        NOT NULL,
  inserted_at     timestamptz NOT NULL DEFAULT now()
))";

// A history row is claimed by its record's bytes: without this index each service row would
// read all rows of its site.
constexpr const char* CREATE_INDEXES = R"(
CREATE UNIQUE INDEX IF NOT EXISTS calls_site_seq ON calls (site, seq) WHERE seq IS NOT NULL;
CREATE INDEX IF NOT EXISTS calls_site_time ON calls (site, call_time);
CREATE INDEX IF NOT EXISTS calls_site_history ON calls (site, record) WHERE seq IS NULL)";

// Version 1 had neither the currency nor what the sum takes; the sum takes the amount of a row
// that counts. What the sum takes is kept as the program computes it, not to the cent, so that a
// sum over the table is the sum the charge file's report gives.
constexpr const char* UPGRADE_FROM_1 = R"(
ALTER TABLE calls ADD COLUMN currency text NOT NULL DEFAULT '',
                  ADD COLUMN counted double precision NOT NULL DEFAULT 0;
UPDATE calls SET counted = amount WHERE counts;
ALTER TABLE calls ALTER COLUMN currency DROP DEFAULT, ALTER COLUMN counted DROP DEFAULT;
UPDATE rirezor_schema SET version = 2)";

// The layout is made or changed by one service at a time (any number, the site lock's hash is
// of a name).
constexpr const char* LAYOUT_LOCK = "SELECT pg_advisory_xact_lock(hashtext('rirezor layout'))";

// present finds a seq that is already stored and blocks the rest, so sending a row twice changes
// nothing. claimed gives the seq to a history row with the same bytes and leaves its other columns
// alone. The insert runs when both are empty. With two equal history rows, the first service row
// claims the lower id and the next one the other.
constexpr const char* INSERT_SERVICE_ROW_FORMAT = R"(
WITH present AS (SELECT 1 FROM calls WHERE site = $1 AND seq = $2),
claimed AS (
  UPDATE calls SET seq = $2
  WHERE id = (SELECT id FROM calls WHERE site = $1 AND seq IS NULL AND record = $3::bytea
              ORDER BY id LIMIT 1)
    AND NOT EXISTS (SELECT 1 FROM present)
  RETURNING id)
INSERT INTO calls (%s) SELECT %s
WHERE NOT EXISTS (SELECT 1 FROM present) AND NOT EXISTS (SELECT 1 FROM claimed))";

// The byte 0x2e becomes "2e"; unsigned char keeps the shifted index within 0 to 15. A text
// parameter ends at its first zero byte, so the raw bytes could not be sent that way.
std::string hexBytes(const std::string& bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text = "\\x";
    for (unsigned char c : bytes) {
        text += DIGITS[c >> 4];
        text += DIGITS[c & 15];
    }
    return text;
}

// Drops its own message so that the error which led here stays in the caller's string.
bool rollBack(PGconn* connection) {
    std::string ignored;
    return execCommand(connection, "ROLLBACK", ignored);
}

// Gives -1 on failure, 0 when the version table is missing or empty, else the highest version.
// to_regclass yields NULL for a missing table, where a plain query would raise an error and abort
// the transaction.
int layoutVersion(PGconn* connection, std::string& error) {
    const PgResult table = execParams(
        connection, "SELECT to_regclass('rirezor_schema') IS NOT NULL", 0, nullptr, error);
    if (!table) return -1;
    if (std::string(PQgetvalue(table.get(), 0, 0)) != "t") return 0;
    const PgResult version =
        execParams(connection, "SELECT max(version) FROM rirezor_schema", 0, nullptr, error);
    if (!version) return -1;
    return PQgetisnull(version.get(), 0, 0) ? 0 : std::atoi(PQgetvalue(version.get(), 0, 0));
}

/// Rows an upgrade left without a currency get their site's.
bool giveSiteCurrency(PGconn* connection, const std::string& site, const std::string& currency,
                      std::string& error) {
    const char* values[] = {currency.c_str(), site.c_str()};
    const PgResult left = execParams(
        connection, "SELECT 1 FROM calls WHERE site = $2 AND currency = '' AND $1 <> '' LIMIT 1", 2,
        values, error);
    if (!left) return false;
    // With an empty currency, or with no row left to fill, the test finds nothing and no UPDATE is
    // sent.
    return PQntuples(left.get()) == 0 ||
           execParams(connection,
                      "UPDATE calls SET currency = $1 WHERE site = $2 AND currency = ''", 2, values,
                      error) != nullptr;
}

// Runs under the layout lock: a second service that starts at the same time waits, then reads the
// version the first one committed and has no layout left to make.
bool changeLayout(PGconn* connection, const std::string& site, const std::string& currency,
                  std::string& error) {
    const int version = layoutVersion(connection, error);
    if (version < 0) return false;
    if (version > CALLS_LAYOUT_VERSION) {
        error = "die Tabelle calls hat die neuere Version " + std::to_string(version);
        return false;
    }
    // A layout that is current is left alone: a service's role need not own the table.
    if (version == CALLS_LAYOUT_VERSION) return giveSiteCurrency(connection, site, currency, error);
    // A new table is made in the current layout at once, without the upgrade step. The 2 stored
    // here and in UPGRADE_FROM_1 must agree with CALLS_LAYOUT_VERSION.
    if (version == 0) {
        if (!execCommand(connection, CREATE_TABLE, error) ||
            !execCommand(connection,
                         "CREATE TABLE rirezor_schema (version integer NOT NULL); "
                         "INSERT INTO rirezor_schema VALUES (2)",
                         error))
            return false;
    } else if (!execCommand(connection, UPGRADE_FROM_1, error)) {
        return false;
    }
    return execCommand(connection, CREATE_INDEXES, error) &&
           giveSiteCurrency(connection, site, currency, error);
}

}  // namespace

void fillCallRowParameters(CallRowParameters& p, const std::string& site,
                           const std::string& currency, const CallRow& row) {
    p.texts[0] = site;
    p.texts[1] = row.seq ? std::to_string(*row.seq) : std::string();
    p.texts[2] = hexBytes(row.record);
    p.texts[3] = row.callType;
    p.texts[4] = row.subscriber;
    p.texts[5] = row.subscriberName;
    p.texts[6] = row.callTime.value_or(std::string());
    p.texts[7] = row.number;
    p.texts[8] = row.directoryName;
    p.texts[9] = row.units;
    p.texts[10] = row.pbxAmount;
    p.texts[11] = row.amount;
    p.texts[12] = row.counts ? "true" : "false";
    p.texts[13] = row.counted;
    p.texts[14] = row.project;
    p.texts[15] = row.projectName;
    p.texts[16] = row.duration.value_or(std::string());
    p.texts[17] = currency;
    // The pointers are taken after the texts are set, as an assignment may move a string's buffer.
    // They point into this p, so a copy of it would still point at the old texts.
    for (int i = 0; i < 18; ++i) p.values[i] = p.texts[i].c_str();
    // A null pointer is sent as NULL; the empty text in its place would not cast to bigint,
    // timestamp or interval.
    if (!row.seq) p.values[1] = nullptr;
    if (!row.callTime) p.values[6] = nullptr;
    if (!row.duration) p.values[16] = nullptr;
}

// On success the caller must end the transaction, which also releases the lock. Two names with the
// same hash share a lock and merely wait for each other.
bool beginSiteTransaction(PGconn* connection, const std::string& site, std::string& error) {
    if (!execCommand(connection, "BEGIN", error)) return false;
    const char* values[] = {site.c_str()};
    if (execParams(connection, "SELECT pg_advisory_xact_lock(hashtext($1))", 1, values, error))
        return true;
    rollBack(connection);
    return false;
}

// Table changes are part of the transaction in PostgreSQL, so a failed step leaves the old layout
// whole.
bool prepareCallsTable(PGconn* connection, const std::string& site, const std::string& currency,
                       std::string& error) {
    if (!execCommand(connection, "BEGIN", error)) return false;
    if (execCommand(connection, LAYOUT_LOCK, error) &&
        changeLayout(connection, site, currency, error) && execCommand(connection, "COMMIT", error))
        return true;
    rollBack(connection);
    return false;
}

bool insertServiceCalls(PGconn* connection, const std::string& site, const std::string& currency,
                        std::span<const CallRow> rows, std::string& error) {
    if (rows.empty()) return true;
    char sql[2048];
    std::snprintf(sql, sizeof sql, INSERT_SERVICE_ROW_FORMAT, CALL_ROW_COLUMNS, CALL_ROW_VALUES);
    if (!beginSiteTransaction(connection, site, error)) return false;
    CallRowParameters p;
    for (const CallRow& row : rows) {
        fillCallRowParameters(p, site, currency, row);
        PgResult result(PQexecParams(connection, sql, 18, nullptr, p.values, nullptr, nullptr, 0));
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
            // Read before the ROLLBACK, whose own result replaces the connection's message.
            error = pgErrorText(connection);
            rollBack(connection);
            return false;
        }
    }
    if (execCommand(connection, "COMMIT", error)) return true;
    rollBack(connection);
    return false;
}

}  // namespace rz
