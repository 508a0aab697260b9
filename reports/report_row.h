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
    double amount = 0;    // as the list shows it, to the cent
    bool counts = false;  // the sum takes it: not K and V, nor a project call above its limit
    double counted = 0;   // what the sum takes of it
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
    struct RoundedAmount {
        bool used = false;
        std::uint64_t bits = 0;  // of the amount
        double value = 0;        // as the list shows it
    };
    void fill(const StoredEntry& entry, NumberTexts& texts) const;
    double rounded(double amount);

    const ReportSources& sources_;
    std::array<std::string, SUBSCRIBER_CODE_COUNT> subscriberNames_;
    std::array<std::string, PROJECT_COUNT + 1> projectNames_;
    NumberTable<NumberTexts> numbers_;  // by the entry's number
    NumberTexts uncached_;
    // A file of years holds few distinct amounts: each is rounded as the list does once.
    std::array<RoundedAmount, 1021> roundedAmounts_{};
};

}  // namespace rz
