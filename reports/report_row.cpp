#include "reports/report_row.h"

#include "charges/cost_rules.h"
#include "reports/report_text.h"

namespace rz {

ReportRowMaker::ReportRowMaker(const ReportSources& sources) : sources_(sources) {
    for (int code = 0; code < SUBSCRIBER_CODE_COUNT; ++code)
        subscriberNames_[code] = subscriberName(sources, code);
    for (int p = 1; p <= PROJECT_COUNT; ++p) projectNames_[p] = projectName(sources, p);
}

void ReportRowMaker::make(const StoredEntry& entry, ReportRow& row) const {
    const ChargeEntry& e = entry.record;
    row.type = static_cast<char>(e.callType);
    row.subscriber = e.subscriber;
    row.subscriberName = &subscriberNames_[e.subscriber];
    row.date = isoDate(e);
    row.time = timeOfDay(e);
    row.number = reportNumber(e);
    row.name = entry.directoryIndex != 0 ? directoryName(sources_, entry.directoryIndex, e)
                                         : std::string();
    row.connectionTime = connectionTime(e);
    row.units = entryUnits(e, sources_.costs);
    row.project = entryProject(entry, sources_.costs);
    row.amount = shownAmount(entryAmount(e, row.project, sources_.costs));
    row.projectName = &projectNames_[row.project];
}

}  // namespace rz
