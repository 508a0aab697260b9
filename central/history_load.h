#pragma once
// The charge files a site kept before it wrote to the shared table, loaded into it once: for
// each record content that the files hold k times, the table gets k minus the rows of the site
// it has with that content (rows of the service count: a record it inserted already is not
// doubled). Run again it inserts nothing. History rows carry no seq; the service claims one
// for a record of its queue that the history holds (central/calls_table.h).

#include <libpq-fe.h>

#include <cstdint>
#include <string>
#include <vector>

#include "central/call_row.h"
#include "charges/charge_entry.h"

namespace rz {

/// Every record of the charge files "*.GEB" of the current folder, by file name, in file order;
/// a file that cannot be read gives its I/O result and name.
int readChargeFiles(std::vector<ChargeRecordBytes>& records, std::string& failedFile,
                    std::int64_t& files);

/// Inserts what records add to the site's rows (see above) in one transaction under the site's
/// lock; inserted receives the count. False with error on failure (nothing inserted).
bool insertHistory(PGconn* connection, const std::string& site, const std::string& currency,
                   CallRowMaker& rows, const std::vector<ChargeRecordBytes>& records,
                   std::int64_t& inserted, std::string& error);

}  // namespace rz
