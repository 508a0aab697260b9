/*
 * Turns stored rows back into report rows and answers questions about sites, names and currency
 * with one query apiece. centralRows merely packs its arguments into a shared CentralReader; no
 * SQL runs until the returned function is called with a visitor. Then visit opens the transaction,
 * read declares the cursor and fetches blocks, make fills the row, shown filters it and the
 * visitor gets it. The row points into texts that the next make overwrites, so a visitor has to
 * copy what it keeps.
 */
#include "central/call_reader.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <utility>

#include "central/pg_connection.h"
#include "charges/charge_entry.h"
#include "charges/entry_filters.h"
#include "charges/filter_bounds.h"
#include "charges/subscriber_groups.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"

namespace rz {

namespace {

// Runs sql with text parameters; null with error unless it gave rows or ran.
PgResult run(PGconn* connection, const char* sql, const std::vector<const char*>& values,
             std::string& error) {
    return execParams(connection, sql, static_cast<int>(values.size()), values.data(), error);
}

// A text[] literal of names: each in quotes, its quotes and backslashes escaped; it is a
// parameter's value, never part of the statement.
std::string textArray(const std::vector<std::string>& names) {
    // The names A"1 and B give {"A\"1","B"}. No names give {}, and = ANY of an empty array matches
    // no row.
    std::string literal = "{";
    for (const std::string& name : names) {
        if (literal.size() > 1) literal += ',';
        literal += '"';
        for (const char c : name) {
            if (c == '"' || c == '\\') literal += '\\';
            literal += c;
        }
        literal += '"';
    }
    return literal + "}";
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The record of a bytea in libpq's hex text ("\x2e47...").
bool recordBytes(const char* text, int length, ChargeRecordBytes& bytes) {
    // The length is tested first, so the reads of text[0] and text[1] and the loop stay inside the
    // value; 46 bytes need 2 + 92 = 94 characters.
    if (length != 2 + 2 * CHARGE_RECORD_SIZE || text[0] != '\\' || text[1] != 'x') return false;
    for (int i = 0; i < CHARGE_RECORD_SIZE; ++i) {
        const int high = hexDigit(text[2 + 2 * i]), low = hexDigit(text[3 + 2 * i]);
        if (high < 0 || low < 0) return false;
        // The pair 2e gives 2 * 16 + 14 = 46.
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return true;
}

// Accepts the text if the whole of it is the number: "12a" stops before the end, while an empty
// text, such as libpq gives for NULL, or one too large for Number sets ec.
template <class Number>
bool readNumber(const char* text, int length, Number& value) {
    const std::from_chars_result end = std::from_chars(text, text + length, value);
    return end.ec == std::errc() && end.ptr == text + length;
}

// The columns a report row is made of, in this order.
constexpr const char* ROWS_QUERY =
    "DECLARE rirezor_report_rows NO SCROLL CURSOR FOR "
    "SELECT site, record, subscriber, subscriber_name, number, directory_name, units, amount, "
    "counts, counted, project, project_name FROM calls WHERE site = ANY($1::text[]) ORDER BY id";
// The values are column indexes into the result, so a change to the SELECT list above has to be
// made here at the same position.
enum Column {
    SITE,
    RECORD,
    SUBSCRIBER,
    SUBSCRIBER_NAME,
    NUMBER,
    DIRECTORY_NAME,
    UNITS,
    AMOUNT,
    COUNTS,
    COUNTED,
    PROJECT,
    PROJECT_NAME
};

// Holds what the visits of one centralRows result share. make has to run before shown, which reads
// the entry member that make decoded.
struct CentralReader {
    CentralReader(PGconn* c, CallSelection s, std::string& e, std::function<bool()> stop)
        : connection(c), selection(std::move(s)), error(e), stopRequested(std::move(stop)) {
        // Slot 0 stays an empty string, so a row with project 0 gets an empty key and projects
        // index the array without an offset.
        for (int p = 1; p <= PROJECT_COUNT; ++p)
            projectKeys[p] = defaultSubscriberName(PROJECT_CODE_BASE + p);
    }

    PGconn* connection;
    CallSelection selection;
    std::string& error;
    std::function<bool()> stopRequested;
    // The texts of the current row, which the report row points to.
    std::string site, subscriberName, number, name, projectName;
    std::array<std::string, PROJECT_COUNT + 1> projectKeys;
    ChargeEntry entry;

    // Fills row from the result's row; false with error when a column is not as stored.
    bool make(const PGresult* block, int index, ReportRow& row) {
        const auto text = [&](int column) { return PQgetvalue(block, index, column); };
        const auto length = [&](int column) { return PQgetlength(block, index, column); };
        ChargeRecordBytes bytes{};
        int subscriber = 0, project = 0;
        // The tests stop at the first failure. The bounds matter to the code below: subscriber is
        // narrowed to a byte, and project indexes projectKeys.
        const bool read = recordBytes(text(RECORD), length(RECORD), bytes) &&
                          readNumber(text(SUBSCRIBER), length(SUBSCRIBER), subscriber) &&
                          subscriber >= 0 && subscriber < SUBSCRIBER_CODE_COUNT &&
                          readNumber(text(UNITS), length(UNITS), row.units) &&
                          readNumber(text(PROJECT), length(PROJECT), project) && project >= 0 &&
                          project <= PROJECT_COUNT;
        if (!read) {
            error =
                "Zeile der Tabelle calls nicht lesbar (Standort " + std::string(text(SITE)) + ")";
            return false;
        }
        decodeChargeEntry(bytes.data(), entry);
        // The record keeps the code as it was read, the column the one after the load's changes;
        // with it the filters in shown see the same subscriber as the report row.
        entry.subscriber = static_cast<std::uint8_t>(subscriber);
        // Copied because the block is freed before the next fetch, while the row points to these
        // members.
        site.assign(text(SITE), length(SITE));
        subscriberName.assign(text(SUBSCRIBER_NAME), length(SUBSCRIBER_NAME));
        number.assign(text(NUMBER), length(NUMBER));
        name.assign(text(DIRECTORY_NAME), length(DIRECTORY_NAME));
        projectName.assign(text(PROJECT_NAME), length(PROJECT_NAME));
        row.type = static_cast<char>(entry.callType);
        row.subscriber = subscriber;
        row.subscriberName = &subscriberName;
        row.number = &number;
        row.name = &name;
        row.amount = std::strtod(text(AMOUNT), nullptr);
        row.counts = text(COUNTS)[0] == 't';
        row.counted = row.counts ? std::strtod(text(COUNTED), nullptr) : 0;
        row.project = project;
        row.projectKey = &projectKeys[project];
        row.projectName = &projectName;
        row.entry = &entry;
        row.site = &site;
        return true;
    }

    // The groups are passed empty since a selection carries no group; the project comes from the
    // column, not from the record.
    bool shown(const ReportRow& row) const {
        const FilterSettings& f = selection.filters;
        return passesDateTimeFilter(f, entry) && passesTypeFilter(f, entry) &&
               passesSubscriberFilter(f, SubscriberGroups{}, entry, row.project);
    }

    int visit(const RowVisitor& visitor) {
        // A double is written as the shortest text that reads back exactly only while
        // extra_float_digits is above 0, whatever a role's or database's setting says.
        if (!run(connection, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", {}, error) ||
            !run(connection, "SET LOCAL extra_float_digits = 3", {}, error))
            return CENTRAL_READ_FAILED;
        const int result = read(visitor);
        // read has put its reason into error, so the closing statement writes to a throwaway
        // string. Ending the transaction also drops the cursor, which frees its name for the next
        // visit.
        std::string ignored;
        run(connection, result == IO_OK ? "COMMIT" : "ROLLBACK", {}, ignored);
        return result;
    }

    int read(const RowVisitor& visitor) {
        const std::string sites = textArray(selection.sites);
        if (!run(connection, ROWS_QUERY, {sites.c_str()}, error)) return CENTRAL_READ_FAILED;
        const std::string fetch =
            "FETCH " + std::to_string(CENTRAL_ROWS_PER_BLOCK) + " FROM rirezor_report_rows";
        ReportRow row;
        for (;;) {
            const PgResult block = run(connection, fetch.c_str(), {}, error);
            if (!block) return CENTRAL_READ_FAILED;
            const int rows = PQntuples(block.get());
            for (int i = 0; i < rows; ++i) {
                if (!make(block.get(), i, row)) return CENTRAL_READ_FAILED;
                if (shown(row)) visitor(row);
            }
            // A short block is the end of the cursor: 20000 rows come as 8192, 8192 and 3616. With
            // exactly 16384 the third fetch brings 0 rows and ends the loop.
            if (rows < CENTRAL_ROWS_PER_BLOCK) return IO_OK;
            if (stopRequested && stopRequested()) return REPORT_STOPPED;
        }
    }
};

}  // namespace

// The recursion looks up the smallest site greater than the last one. For sites A and B it finds
// A, B and then NULL; the NULL stops the recursion and the outer WHERE drops it.
bool centralSites(PGconn* connection, std::vector<std::string>& sites, std::string& error) {
    // One step down the (site, call_time) index per site rather than a pass over every row.
    const PgResult result = run(connection,
                                "WITH RECURSIVE found(site) AS ("
                                "(SELECT site FROM calls ORDER BY site LIMIT 1) UNION ALL "
                                "SELECT (SELECT c.site FROM calls c WHERE c.site > found.site "
                                "ORDER BY c.site LIMIT 1) FROM found WHERE found.site IS NOT NULL) "
                                "SELECT site FROM found WHERE site IS NOT NULL ORDER BY site",
                                {}, error);
    if (!result) return false;
    sites.clear();
    for (int i = 0; i < PQntuples(result.get()); ++i)
        sites.emplace_back(PQgetvalue(result.get(), i, 0));
    return true;
}

// DISTINCT ON with id DESC keeps the newest named row of a subscriber. Entries of names are
// overwritten in place, so a code without such a row keeps what the caller put there.
bool centralSubscriberNames(PGconn* connection, const std::vector<std::string>& sites,
                            SubscriberTable& names, std::string& error) {
    const std::string array = textArray(sites);
    const PgResult result =
        run(connection,
            "SELECT DISTINCT ON (subscriber) subscriber, subscriber_name FROM calls "
            "WHERE site = ANY($1::text[]) AND subscriber_name <> '' ORDER BY subscriber, id DESC",
            {array.c_str()}, error);
    if (!result) return false;
    for (int i = 0; i < PQntuples(result.get()); ++i) {
        const int code = std::atoi(PQgetvalue(result.get(), i, 0));
        if (code >= 0 && code < SUBSCRIBER_CODE_COUNT)
            setSubscriberName(names, code, cp437(PQgetvalue(result.get(), i, 1)));
    }
    return true;
}

bool centralCurrency(PGconn* connection, const std::vector<std::string>& sites,
                     std::string& currency, std::string& error) {
    const std::string array = textArray(sites);
    const PgResult result = run(connection,
                                "SELECT currency FROM calls WHERE site = ANY($1::text[]) "
                                "ORDER BY id LIMIT 1",
                                {array.c_str()}, error);
    if (!result) return false;
    currency = PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0) : "";
    return true;
}

ShownRows centralRows(PGconn* connection, CallSelection selection, std::string& error,
                      std::function<bool()> stopRequested) {
    // Held by shared_ptr so that copies of the returned function use the same reader. They share
    // its row texts and connection, so two visits must not overlap.
    auto reader = std::make_shared<CentralReader>(connection, std::move(selection), error,
                                                  std::move(stopRequested));
    return [reader](const RowVisitor& visitor) { return reader->visit(visitor); };
}

}  // namespace rz
