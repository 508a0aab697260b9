#pragma once
// What a report made from the program's own settings reads besides the entries, and the shown
// entries themselves, visited in order.

#include <functional>

#include "charges/cost_settings.h"
#include "charges/entry_store.h"
#include "charges/subscriber_table.h"
#include "config/config_record.h"
#include "directory/speed_dial_directory.h"

namespace rz {

/// What the reports read besides the entries.
struct ReportSources {
    const SubscriberTable& subscribers;
    const CostSettings& costs;   // amounts, currency, projects of numbers
    const ConfigRecord& record;  // project names, shortenDigits of the numbers shown
    const SpeedDialDirectory& directory;
};

using EntryVisitor = std::function<void(const StoredEntry&)>;
/// Visits every shown entry in order (directoryIndex set); returns the I/O result of reading
/// them (0 when all were read), or REPORT_STOPPED. Each call visits the same entries; the
/// report writers make one call each.
using ShownEntries = std::function<int(const EntryVisitor&)>;

/// Result of a visit that ended early because the report was asked to stop (a signal): the
/// writers abandon the report as after a read error.
constexpr int REPORT_STOPPED = 1002;

}  // namespace rz
