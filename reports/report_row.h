#pragma once
// One shown entry as the workbook writes it: the fields as UTF-8 texts and values, with the
// names of subscribers and projects converted once per report, and the number with its
// directory name once per distinct number, not once per entry.

#include <array>
#include <cstdint>
#include <string>

#include "reports/number_table.h"
#include "reports/report_summary.h"

namespace rz {

struct ReportRow {
    char type = 'G';
    int subscriber = 0;
    const std::string* subscriberName = nullptr;  // givenSubscriberName: "" without a name
    const std::string* number = nullptr;          // reportNumber
    const std::string* name = nullptr;            // directory name or ""
    std::uint32_t units = 0;
    double amount = 0;   // as the list shows it, to the cent
    double counted = 0;  // what the sum takes of it: 0 for K and V, and for a limited project call
    int project = 0;
    const std::string* projectName = nullptr;
};

class ReportRowMaker {
  public:
    explicit ReportRowMaker(const ReportSources& sources);
    /// Fills row from entry; its texts hold until the next call.
    void make(const StoredEntry& entry, ReportRow& row);

  private:
    struct NumberTexts {
        std::uint16_t directoryIndex = 0;
        std::string number, name;
    };
    void fill(const StoredEntry& entry, NumberTexts& texts) const;

    const ReportSources& sources_;
    std::array<std::string, SUBSCRIBER_CODE_COUNT> subscriberNames_;
    std::array<std::string, PROJECT_COUNT + 1> projectNames_;
    NumberTable<NumberTexts> numbers_;  // by the entry's number
    NumberTexts uncached_;
};

}  // namespace rz
