#pragma once
// One shown entry as the report writers take it: the fields as UTF-8 texts and values. Rows
// are made either from an entry with the program's settings (ReportRowMaker: the names of
// subscribers and projects converted once per report, the number with its directory name once
// per distinct number) or from a store that keeps what a row shows (the central table).

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "reports/number_table.h"
#include "reports/report_sources.h"

namespace rz {

struct ReportRow {
    char type = 'G';
    int subscriber = 0;                           // as loaded (loadedSubscriber)
    const std::string* subscriberName = nullptr;  // givenSubscriberName: "" without a name
    const std::string* number = nullptr;          // reportNumber
    const std::string* name = nullptr;            // directory name or ""
    std::uint32_t units = 0;
    double amount = 0;    // as the list shows it, to the cent
    bool counts = false;  // the sum takes it: not K and V, nor a project call above its limit
    double counted = 0;   // what the sum takes of it
    int project = 0;
    const std::string* projectName = nullptr;  // "" for none
    const std::string* projectKey = nullptr;   // how the tables name the project ("P03")
    // The record: date, time, connection time, the PBX's amount.
    const ChargeEntry* entry = nullptr;
    const std::string* site = nullptr;  // the site it comes from; none for a charge file
};

using RowVisitor = std::function<void(const ReportRow&)>;
/// Visits every shown row in order; its texts hold during the call. Returns the I/O result of
/// reading them (0 when all were read), or REPORT_STOPPED. Each call visits the same rows; the
/// report writers make one call each.
using ShownRows = std::function<int(const RowVisitor&)>;

class ReportRowMaker {
  public:
    explicit ReportRowMaker(const ReportSources& sources);
    /// Fills row from entry; its texts hold until the next call, its entry while entry lives.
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
    std::array<std::string, PROJECT_COUNT + 1> projectKeys_, projectNames_;
    NumberTable<NumberTexts> numbers_;  // by the entry's number
    NumberTexts uncached_;
    // A file of years holds few distinct amounts: each is rounded as the list does once.
    static constexpr int AMOUNT_SLOT_BITS = 12;
    std::array<RoundedAmount, std::size_t{1} << AMOUNT_SLOT_BITS> roundedAmounts_{};
};

/// The rows of entries made with the program's settings; what sources names must outlive the
/// result.
ShownRows rowsOfEntries(const ReportSources& sources, ShownEntries entries);

/// The name a table gives a subscriber without a given name: its number, "-----" for AVA
/// (the trimmed initial name).
std::string defaultSubscriberName(int code);

}  // namespace rz
