#pragma once
// A configuration as offices have kept it since the time of the Mark: the currency "DM" and the
// unit price of 0.121 for the unit cost and every project. The screens of the program's tests
// show it; a new configuration starts with the euro instead.

#include "charges/real48.h"
#include "config/config_record.h"

namespace rz {

inline ConfigRecord markConfigRecord() {
    ConfigRecord record = defaultConfigRecord();
    record.currencySymbol = "DM";
    record.unitCost = encodeReal48(0.121);
    for (ConfigProject& project : record.projects) project.rate = record.unitCost;
    return record;
}

}  // namespace rz
