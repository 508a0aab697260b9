#pragma once
// The shared table "calls" (README, "Many sites"): its layout, made when missing and brought
// from an older version to the current one, and the rows a service puts in. Each site's rows
// are written under an advisory lock on the site's name, taken in the writing transaction, so
// that a service and a history load of one site never race; the layout is made or changed
// under a lock of its own.

#include <libpq-fe.h>

#include <cstdint>
#include <span>
#include <string>

#include "central/call_row.h"

namespace rz {

/// The version of the layout this program writes.
constexpr int CALLS_LAYOUT_VERSION = 2;

/// Makes the table and its indexes when they are missing, or upgrades version 1 (the rows of
/// site get its currency, those of other sites get theirs at their service's next start).
/// False with error when that fails or the database holds a newer layout.
bool prepareCallsTable(PGconn* connection, const std::string& site, const std::string& currency,
                       std::string& error);

/// Puts rows (each with its seq) in, in one transaction: a row whose (site, seq) is there
/// already is skipped, one whose record a history row of the site holds claims that row,
/// every other is inserted. False with error (the transaction rolled back) on failure.
bool insertServiceCalls(PGconn* connection, const std::string& site, const std::string& currency,
                        std::span<const CallRow> rows, std::string& error);

/// The parameters of a row as the statements take them: site, seq, then the columns in the
/// order of the table; values[i] null for NULL. The strings live in texts.
struct CallRowParameters {
    std::string texts[18];
    const char* values[18] = {};
};
void fillCallRowParameters(CallRowParameters& p, const std::string& site,
                           const std::string& currency, const CallRow& row);

/// The columns that fillCallRowParameters gives values for, and their casts "$1, $2::bigint, ...".
extern const char* const CALL_ROW_COLUMNS;
extern const char* const CALL_ROW_VALUES;

/// Starts a transaction that holds the site's lock; false with error on failure.
bool beginSiteTransaction(PGconn* connection, const std::string& site, std::string& error);

}  // namespace rz
