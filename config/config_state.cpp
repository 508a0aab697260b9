/*
 * Moves settings between the stored record and the structures the running program works with.
 * deriveConfigValues spreads a loaded record over the filters, groups, subscribers and derived
 * names; collectLiveValues brings the changeable ones back and has to run before the record is
 * encoded. The interface settings and cost values are copies too, and do not follow the record
 * until copyToUiSettings or costSettingsFromConfig is called again.
 */
#include "config/config_state.h"

#include <algorithm>

#include "charges/filter_bounds.h"

namespace rz {

// Accepts any byte: an unknown model gets the same name as model 0, in line with the reset in
// deriveConfigValues.
std::string pbxDisplayName(std::uint8_t pbxModel) {
    switch (pbxModel) {
        case PBX_MAXIMA:
            return "Maxima";
        case PBX_INTEGRAL:
            return "Integral";
        case PBX_ISDN_200X:
            return "ISDN 200x";
        default:
            return "Euracom";
    }
}

std::string printerDeviceName(std::uint8_t printerPort) {
    return printerPort == 3 ? "RIREZOR.PRN" : "LPT";
}

void deriveConfigValues(ConfigState& config, FilterSettings& filters, SubscriberGroups& groups,
                        SubscriberTable& subscribers) {
    ConfigRecord& record = config.record;
    // Corrected in the record itself, so a model byte of 7 becomes 0 here and the next save stores
    // the 0.
    if (record.pbxModel > PBX_ISDN_200X) record.pbxModel = PBX_EURACOM;

    filters.filterOutgoing = record.filterOutgoing != 0;
    filters.filterIncoming = record.filterIncoming != 0;
    filters.filterTransferred = record.filterTransferred != 0;
    filters.fromDateActive = record.fromDateActive != 0;
    filters.fromDay = record.fromDay;
    filters.fromMonth = record.fromMonth;
    filters.fromYear = record.fromYear;
    // The key is computed from the three date fields and must be renewed whenever they change. It
    // is not stored, which is why collectLiveValues copies only day, month and year.
    filters.fromDateKey = dateKey(record.fromDay, record.fromMonth, record.fromYear);
    // The record has no fields for these three filters, so a load always switches them off.
    filters.toDateActive = false;
    filters.fromTimeActive = false;
    filters.toTimeActive = false;
    filters.subscriberFilter = record.subscriberFilter;

    groups.members = record.groupMembers;

    config.receivePortInEffect = record.receivePort;
    config.comIrqInEffect = record.comIrq;
    config.printerDevice = printerDeviceName(record.printerPort);
    config.pbxDisplayName = pbxDisplayName(record.pbxModel);

    // Covers codes 0..99, the ones the record stores; entries from 100 up are not touched.
    for (int code = 0; code < CONFIG_SUBSCRIBERS; ++code) {
        subscribers.codes[code].known = record.subscriberNames[code].known != 0;
        setSubscriberName(subscribers, code, record.subscriberNames[code].name);
    }
}

// Overwrites its fields in the record, so an edit made there and not in the live structures is
// lost. Flags come back as 0 or 1, whatever non-zero byte was loaded. Unit cost, projects, factors
// and colours are not collected, as the record itself holds their current values.
void collectLiveValues(ConfigState& config, const FilterSettings& filters,
                       const SubscriberGroups& groups, const SubscriberTable& subscribers) {
    ConfigRecord& record = config.record;
    record.filterOutgoing = filters.filterOutgoing ? 1 : 0;
    record.filterIncoming = filters.filterIncoming ? 1 : 0;
    record.filterTransferred = filters.filterTransferred ? 1 : 0;
    record.fromDateActive = filters.fromDateActive ? 1 : 0;
    record.fromDay = filters.fromDay;
    record.fromMonth = filters.fromMonth;
    record.fromYear = filters.fromYear;
    record.subscriberFilter = filters.subscriberFilter;
    record.groupMembers = groups.members;
    // Taken from the values in effect; a new port set only in record.receivePort would be undone
    // here.
    record.receivePort = config.receivePortInEffect;
    record.comIrq = config.comIrqInEffect;
    for (int code = 0; code < CONFIG_SUBSCRIBERS; ++code) {
        record.subscriberNames[code].known = subscribers.codes[code].known ? 1 : 0;
        record.subscriberNames[code].name = subscribers.codes[code].name;
    }
}

// Reads the record without changing it, so it restores the old colours as long as a cancelled
// set-up has not written to the record.
void copyToUiSettings(ConfigState& config, UiSettings& settings) {
    const ConfigRecord& record = config.record;
    settings.mainTextColour = record.colourListText;
    settings.mainBackgroundColour = record.colourListBackground;
    settings.chooserTextColour = record.colourChooserText;
    settings.chooserBackgroundColour = record.colourChooserBackground;
    settings.windowAnimation = record.cpuFast;
    settings.soundOn = record.soundOn != 0;
    config.hotkeyColour = record.colourHighlight;
}

CostSettings costSettingsFromConfig(const ConfigRecord& record) {
    CostSettings costs;
    costs.unitCost = decodeReal48(record.unitCost);
    costs.currencySymbol = record.currencySymbol;
    // The rates are indexed by project number, the record from 0: projects[0] becomes
    // projectRates[1], and projectRates[0] keeps its initial value.
    for (int p = 1; p <= PROJECT_COUNT; ++p)
        costs.projectRates[p] = decodeReal48(record.projects[p - 1].rate);
    // Copies all slots, the unused index 0 included, so entry numbers index both arrays alike.
    std::copy(record.speedDialProject.begin(), record.speedDialProject.end(),
              costs.speedDialProject.begin());
    for (int s = 0; s < CONFIG_SUBSCRIBERS; ++s)
        costs.subscriberFactors[s] = decodeReal48(record.subscriberFactors[s]);
    return costs;
}

}  // namespace rz
