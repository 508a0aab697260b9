#pragma once
// One shown entry as the CSV and the workbook write it: the fields as UTF-8 texts and values,
// with the names of subscribers and projects converted once per report, not once per entry.

#include <array>
#include <cstdint>
#include <string>

#include "reports/report_summary.h"

namespace rz {

struct ReportRow {
    char type = 'G';
    int subscriber = 0;
    const std::string* subscriberName = nullptr;
    std::string date;  // YYYY-MM-DD
    std::string time;  // HH:MM
    std::string number;
    std::string name;  // directory name or ""
    std::string connectionTime;  // type M: "1:05:07", else ""
    std::uint32_t units = 0;
    std::string amount;  // as the list shows it
    int project = 0;
    const std::string* projectName = nullptr;
};

class ReportRowMaker {
  public:
    explicit ReportRowMaker(const ReportSources& sources);
    /// Fills row from entry (reusing its texts' storage).
    void make(const StoredEntry& entry, ReportRow& row) const;

  private:
    const ReportSources& sources_;
    std::array<std::string, SUBSCRIBER_CODE_COUNT> subscriberNames_;
    std::array<std::string, PROJECT_COUNT + 1> projectNames_;
};

}  // namespace rz
