#pragma once
// One record as a row of the shared table "calls": the 46 bytes as they are and the decoded
// columns, made by the same code as a report row (reports/report_row.h) from the site's
// settings and speed-dial directory, so that a report from the table equals one from the
// charge file. Every column is the text libpq sends as a parameter; an absent value (no date,
// no connection time, no running number) is nullopt, SQL NULL.

#include <cstdint>
#include <optional>
#include <string>

#include "charges/charge_entry.h"
#include "directory/number_lookup.h"
#include "reports/report_row.h"

namespace rz {

struct CallRow {
    std::optional<std::int64_t> seq;  // the service's running number; none for history rows
    std::string record;               // the 46 bytes
    std::string callType;             // one byte
    std::string subscriber;
    std::string subscriberName;           // UTF-8
    std::optional<std::string> callTime;  // "2026-03-05 14:07:00"
    std::string number;                   // UTF-8
    std::string directoryName;            // UTF-8
    std::string units;
    std::string pbxAmount;  // "-1.50"
    std::string amount;     // "0.36"
    bool counts = false;
    std::string counted;  // exactly as computed: "0.17249999999999999"
    std::string project;
    std::string projectName;              // UTF-8
    std::optional<std::string> duration;  // "01:02:03", entries of type M only
};

/// The rows of one site's records; the sources (and the directory behind the matcher) must
/// outlive it.
class CallRowMaker {
  public:
    explicit CallRowMaker(const ReportSources& sources);
    /// The row of the record as read from a charge file or the PBX (before the load's changes).
    CallRow make(const ChargeRecordBytes& record);
    /// The site's currency as the reports show it (UTF-8).
    const std::string& currency() const { return currency_; }

  private:
    ReportRowMaker rows_;
    NumberMatcher matcher_;
    std::string currency_;
};

/// "12.34" / "-0.05": hundredths as a numeric text.
std::string hundredthsText(std::int64_t hundredths);

}  // namespace rz
