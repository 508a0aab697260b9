#pragma once
// The shown entries of a report made outside the program (from the command line or a script):
// every record of a charge file, read one after the other, never held all at once, so the
// entry limit of the list does not apply. Each record is taken as a load takes it (subscriber
// codes outside 10..99 and 255 become 5, the directory entry of its number is found) and shown
// when it passes the display filters.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "charges/cost_settings.h"
#include "charges/filter_settings.h"
#include "charges/subscriber_groups.h"
#include "directory/speed_dial_directory.h"
#include "platform/safe_open.h"
#include "reports/report_summary.h"

namespace rz {

struct ChargeFileFilter {
    FilterSettings filters;  // with the bounds computeFilterBounds gives
    SubscriberGroups groups;
};

/// The shown entries of chargeFile. The number of records is taken at the first visit and kept,
/// so that every visit sees the same records although the file may grow meanwhile (a receiver
/// appending to it). The sources must outlive the result. Besides the reading buffer it keeps
/// only the directory entry found for each distinct number. links: whether chargeFile may be a
/// link (a name the user typed). stopRequested, when given, is asked after every block of
/// records; when it answers true the visit ends there with REPORT_STOPPED.
ShownEntries chargeFileEntries(const std::string& chargeFile, const ChargeFileFilter& filter,
                               const CostSettings& costs, const SpeedDialDirectory& directory,
                               LinkRule links = LinkRule::Refused,
                               std::function<bool()> stopRequested = {});

}  // namespace rz
