/*
 * Gathers the figures of a report row by row and derives the sorted lists from them. addToSummary
 * must see each shown row once; everyMonth and mostExpensiveNumbers then read the summary without
 * changing it. The texts a row points to are copied, because they hold only during the visit.
 * entriesReportInput reads no entries: it converts the heading texts and wraps the visit for the
 * writer to run later.
 */
#include "reports/report_summary.h"

#include <algorithm>
#include <utility>

#include "charges/cost_rules.h"
#include "charges/filter_bounds.h"
#include "charges/full_year.h"
#include "reports/charge_number_text.h"
#include "reports/report_text.h"

namespace rz {

namespace {

ReportDay dayOf(const ChargeEntry& e) {
    return {dateKey(e.day, e.month, e.year), e.day, e.month, fullYear(e.year)};
}

// An entry that the sum leaves out still raises calls by one, so amount divided by calls is not
// the average of the counted entries.
void add(AmountAndCalls& total, double amount, bool counts) {
    ++total.calls;
    if (counts) total.amount += amount;
}

// A file runs in time order, so its entries mostly fall into the latest month so far.
AmountAndCalls& monthTotal(std::map<int, AmountAndCalls>& months, int key) {
    // The empty test must come first, since an empty map has no last element. For a new month the
    // index operator below inserts a zero total.
    if (!months.empty() && months.rbegin()->first == key) return months.rbegin()->second;
    return months[key];
}

}  // namespace

int reportedTypeIndex(CallType type) {
    for (std::size_t i = 0; i < REPORTED_CALL_TYPES.size(); ++i)
        if (REPORTED_CALL_TYPES[i] == type) return static_cast<int>(i);
    return -1;
}

void addToSummary(ReportSummary& summary, const ReportRow& row) {
    const ChargeEntry& e = *row.entry;
    // A call of the types the sum takes that it does not take is a project call above its
    // limit: it counts 0.
    const bool counts = countsInSum(e);
    const double amount = counts ? row.counted : 0;
    if (counts) {
        summary.sum += amount;
        if (!row.counts) ++summary.unitOverflows;
    }
    // A type outside the list is skipped here but still enters shown and units, so callsByType can
    // add up to less than shown.
    if (const int type = reportedTypeIndex(e.callType); type >= 0) ++summary.callsByType[type];
    summary.units += row.units;
    // The names are taken before add raises calls: after it the test for the first row would never
    // hold.
    if (summary.bySubscriber[row.subscriber].calls == 0)
        summary.subscriberNames[row.subscriber] = *row.subscriberName;
    add(summary.bySubscriber[row.subscriber], amount, counts);
    if (summary.byProject[row.project].calls == 0) {
        summary.projectKeys[row.project] = *row.projectKey;
        summary.projectNames[row.project] = *row.projectName;
    }
    add(summary.byProject[row.project], amount, counts);
    const bool dated = hasCalendarDate(e);
    if (dated) {
        const ReportDay day = dayOf(e);
        // An empty byMonth means no dated entry so far, so both days must be set before monthTotal
        // inserts the month. Without the empty test firstDay would keep its initial key 0, which
        // no later date undercuts.
        if (summary.byMonth.empty() || day.key < summary.firstDay.key) summary.firstDay = day;
        if (summary.byMonth.empty() || day.key > summary.lastDay.key) summary.lastDay = day;
    }
    add(dated ? monthTotal(summary.byMonth, fullYear(e.year) * MONTH_KEY_FACTOR + e.month)
              : summary.withoutDate,
        amount, counts);
    addToTariffDistribution(summary.tariff, e);
    if (e.callType == CallType::Outgoing || e.callType == CallType::Memory) {
        const std::string_view number = chargeNumberText(e);
        bool inserted = false;
        // The key is the number before shortening, so two numbers that differ only in digits shown
        // as "x" keep separate totals.
        NumberTotal& total = summary.byNumber.find(number, inserted).value;
        if (inserted) total = {std::string(number), *row.number, *row.name, {}};
        add(total.total, amount, counts);
    }
    if (row.site != nullptr) {
        auto site = summary.bySite.find(*row.site);
        if (site == summary.bySite.end())
            site = summary.bySite.emplace(*row.site, AmountAndCalls{}).first;
        add(site->second, amount, counts);
    }
    ++summary.shown;
}

ReportInput entriesReportInput(const ReportSources& sources, const std::string& chargeFileName,
                               const std::string& filterLine, ShownEntries entries,
                               const DateTime& created) {
    return {reportText(chargeFileName), trimmedReportText(filterLine),
            trimmedReportText(sources.costs.currencySymbol),
            rowsOfEntries(sources, std::move(entries)), created};
}

std::vector<MonthTotal> everyMonth(const ReportSummary& summary) {
    std::vector<MonthTotal> months;
    if (summary.byMonth.empty()) return months;
    const int first = summary.byMonth.begin()->first, last = summary.byMonth.rbegin()->first;
    for (int key = first; key <= last;) {
        const auto found = summary.byMonth.find(key);
        months.push_back({key, found != summary.byMonth.end() ? found->second : AmountAndCalls{}});
        // After December the key jumps to January: 202512 + 100 - 11 = 202601, while 202603 just
        // becomes 202604. This relies on months 1 to 12, which holds because only calendar dates
        // enter byMonth.
        key = key % MONTH_KEY_FACTOR == 12 ? key + MONTH_KEY_FACTOR - 11 : key + 1;
    }
    return months;
}

std::vector<NumberTotal> mostExpensiveNumbers(const ReportSummary& summary, std::size_t count) {
    std::vector<NumberTotal> all;
    all.reserve(summary.byNumber.slots().size());
    for (const auto& slot : summary.byNumber.slots()) all.push_back(slot.value);
    // Slots have distinct numbers, so the second comparison settles every tie and the result does
    // not depend on the order of the slots.
    const auto higher = [](const NumberTotal& a, const NumberTotal& b) {
        if (a.total.amount != b.total.amount) return a.total.amount > b.total.amount;
        return a.number < b.number;
    };
    // partial_sort needs a middle within the range, so a count above the number of slots is cut to
    // it.
    const std::size_t kept = std::min(count, all.size());
    std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(kept), all.end(),
                      higher);
    all.resize(kept);
    return all;
}

}  // namespace rz
