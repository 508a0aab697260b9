#include "reports/report_row.h"

#include <bit>
#include <memory>
#include <string>
#include <utility>

#include "base/text_format.h"
#include "charges/cost_rules.h"
#include "reports/report_text.h"

namespace rz {

ReportRowMaker::ReportRowMaker(const ReportSources& sources) : sources_(sources) {
    for (int code = 0; code < SUBSCRIBER_CODE_COUNT; ++code)
        subscriberNames_[code] = givenSubscriberName(sources, code);
    for (int p = 1; p <= PROJECT_COUNT; ++p) {
        projectKeys_[p] = subscriberName(sources, PROJECT_CODE_BASE + p);
        projectNames_[p] = projectName(sources, p);
    }
}

void ReportRowMaker::fill(const StoredEntry& entry, NumberTexts& texts) const {
    texts.directoryIndex = entry.directoryIndex;
    texts.number = reportNumber(sources_, entry.record);
    texts.name = entry.directoryIndex != 0
                     ? directoryName(sources_, entry.directoryIndex, entry.record)
                     : std::string();
}

double ReportRowMaker::rounded(double amount) {
    const auto bits = std::bit_cast<std::uint64_t>(amount);
    RoundedAmount& slot = roundedAmounts_[(bits * 0x9E3779B97F4A7C15u) >> (64 - AMOUNT_SLOT_BITS)];
    if (!slot.used || slot.bits != bits) {
        // The cents as the list rounds them; their quotient by 100 is the double nearest to the
        // list's text, which reading that text would give. The list shows no "-0.00".
        const double cents = scaledHalfAway(amount, 2);
        slot = {true, bits, cents == 0 ? 0.0 : cents / 100};
    }
    return slot.value;
}

void ReportRowMaker::make(const StoredEntry& entry, ReportRow& row) {
    const ChargeEntry& e = entry.record;
    const CostSettings& costs = sources_.costs;
    row.type = static_cast<char>(e.callType);
    row.entry = &e;
    row.site = nullptr;
    row.subscriber = e.subscriber;
    row.subscriberName = &subscriberNames_[e.subscriber];
    // A compensation booking shows a text of its own in place of its number; the same number
    // under another directory entry comes from a directory that changed meanwhile.
    const NumberTexts* texts = &uncached_;
    if (e.callType != CallType::Compensation) {
        bool inserted = false;
        NumberTexts& cached = numbers_.find(e.number, inserted).value;
        if (inserted) fill(entry, cached);
        if (cached.directoryIndex == entry.directoryIndex) texts = &cached;
    }
    if (texts == &uncached_) fill(entry, uncached_);
    row.number = &texts->number;
    row.name = &texts->name;
    row.units = entryUnits(e, costs);
    row.project = entryProject(entry, costs);
    const double amount = entryAmount(e, row.project, costs);
    row.amount = rounded(amount);
    row.counts = countsInSum(e);
    row.counted = 0;
    if (row.counts) {
        const SumContribution contribution = sumContribution(e, row.project, costs);
        row.counts = !contribution.unitOverflow;
        row.counted = contribution.amount;
    }
    row.projectKey = &projectKeys_[row.project];
    row.projectName = &projectNames_[row.project];
}

ShownRows rowsOfEntries(const ReportSources& sources, ShownEntries entries) {
    return [sources, entries = std::move(entries)](const RowVisitor& visit) {
        // The maker's caches last one visit: a writer makes one.
        auto maker = std::make_unique<ReportRowMaker>(sources);
        ReportRow row;
        return entries([&](const StoredEntry& entry) {
            maker->make(entry, row);
            visit(row);
        });
    };
}

std::string defaultSubscriberName(int code) {
    std::string name = initialSubscriberName(code);
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

}  // namespace rz
