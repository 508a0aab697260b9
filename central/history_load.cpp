/*
 * Loads charge files into the table as history rows. readChargeFiles collects the records of the
 * *.GEB files; insertHistory compares them with what the site already has and inserts the surplus
 * in one transaction under the site's lock. Rows made here carry no seq, so insertServiceCalls can
 * claim them later.
 */
#include "central/history_load.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "central/calls_table.h"
#include "central/pg_connection.h"
#include "platform/dos_file.h"

namespace rz {

int readChargeFiles(std::vector<ChargeRecordBytes>& records, std::string& failedFile,
                    std::int64_t& files) {
    std::vector<FoundFile> found = findFiles("*.GEB");
    // Sorting by name fixes the order of the records, and with it the order in which insertHistory
    // gives them their ids.
    std::sort(found.begin(), found.end(),
              [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
    files = static_cast<std::int64_t>(found.size());
    for (const FoundFile& file : found) {
        DosFile in;
        int result = in.open(file.name, OpenMode::Read);
        ChargeRecordBytes record{};
        for (size_t count = 0; result == IO_OK;) {
            result = in.read(record.data(), record.size(), count);
            // The end of the file leaves the loop here too, with result still IO_OK.
            if (result != IO_OK || count < record.size()) break;  // a cut-off last record
            records.push_back(record);
        }
        const int closed = in.close();
        // A failure to close is reported when the reading went well; otherwise the earlier reading
        // error stays.
        if (result == IO_OK) result = closed;
        if (result != IO_OK) {
            failedFile = file.name;
            return result;
        }
    }
    return IO_OK;
}

bool insertHistory(PGconn* connection, const std::string& site, const std::string& currency,
                   CallRowMaker& rows, const std::vector<ChargeRecordBytes>& records,
                   std::int64_t& inserted, std::string& error) {
    inserted = 0;
    if (!beginSiteTransaction(connection, site, error)) return false;
    const auto fail = [&] {
        std::string ignored;
        execCommand(connection, "ROLLBACK", ignored);
        return false;
    };
    // The rows the site has of each content, under the lock: a service inserts none meanwhile.
    const char* siteValue[] = {site.c_str()};
    // The last argument asks for binary results: the record comes as raw bytes, which serve as map
    // keys below, and the count as 8 bytes.
    PgResult present(PQexecParams(
        connection, "SELECT record, count(*) FROM calls WHERE site = $1 GROUP BY record", 1,
        nullptr, siteValue, nullptr, nullptr, 1));
    if (PQresultStatus(present.get()) != PGRES_TUPLES_OK) {
        error = pgErrorText(connection);
        return fail();
    }
    std::map<std::string, std::int64_t> unmatched;  // by the record's bytes
    for (int row = 0; row < PQntuples(present.get()); ++row) {
        const char* count = PQgetvalue(present.get(), row, 1);
        std::int64_t value = 0;
        // The count comes high byte first: bytes ending in 01 02 give 1 * 256 + 2 = 258.
        for (int i = 0; i < 8; ++i) value = (value << 8) | static_cast<unsigned char>(count[i]);
        unmatched[std::string(PQgetvalue(present.get(), row, 0),
                              static_cast<size_t>(PQgetlength(present.get(), row, 0)))] = value;
    }
    char sql[1024];
    std::snprintf(sql, sizeof sql, "INSERT INTO calls (%s) VALUES (%s)", CALL_ROW_COLUMNS,
                  CALL_ROW_VALUES);
    CallRowParameters p;
    for (const ChargeRecordBytes& record : records) {
        const std::string bytes(reinterpret_cast<const char*>(record.data()), record.size());
        // Copies are counted, since two equal records are two calls. With 2 in the table and 3 in
        // the files, two are skipped and one is inserted; loading the same files again then adds
        // nothing.
        if (auto match = unmatched.find(bytes); match != unmatched.end() && match->second > 0) {
            --match->second;
            continue;
        }
        fillCallRowParameters(p, site, currency, rows.make(record));
        PgResult result(PQexecParams(connection, sql, 18, nullptr, p.values, nullptr, nullptr, 0));
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
            error = pgErrorText(connection);
            return fail();
        }
        ++inserted;
    }
    if (execCommand(connection, "COMMIT", error)) return true;
    inserted = 0;
    return fail();
}

}  // namespace rz
