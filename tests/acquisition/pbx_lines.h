#pragma once
// Lines as the PBX prints them on its printer port, column for column.

#include <cstdint>
#include <string>

#include "charges/charge_entry.h"

namespace rz::pbx_lines {

// Charge lines: kind in column 2, subscriber 4-6, first "|" in 8, date 10-17, time 20-24,
// number 28-42, units 46-50, amount 55-61.
inline constexpr const char* G_LINE =
    " G  21 | 03.02.97  14:05 | 0301234567      |    12 |     1,45";
inline constexpr const char* K_AVA_LINE = " K AVA | 03.02.97  14:07 | 0891234         |";
inline constexpr const char* V_LINE = " V  22 | 04.02.97  09:30 | 040998877       |";

// A memory printout: its header, then one line per record (subscriber 2-3, date 7-14, time
// 17-21, duration 25-32, number 45-59, units 63-67, amount 72-78).
inline constexpr const char* MEMORY_HEADER =
    " Tln  Datum     Zeit    Dauer                 Rufnummer          Einh.   Betrag";
inline constexpr const char* MEMORY_LINE =
    " 21   03.02.97  14:05   00:03:27            0301234567           12       1,45";

// Sums: subscriber 5-6, units 14-20, amount 29-36 once the first comma is gone.
inline constexpr const char* SUBSCRIBER_SUM = "Tln 21 Einh:    1234 Betrag:   148,08 DM";
inline constexpr const char* PBX_SUM = "Anlagen Summe Einh:   12345 Betrag:  1493,75 DM";

inline constexpr const char* NOTICE = "Achtung ! Drucker nicht bereit";

inline ChargeEntry entryOf(CallType type, std::uint8_t subscriber, std::uint8_t day,
                           std::uint8_t month, std::uint8_t year, std::uint8_t hour,
                           std::uint8_t minute, const std::string& number, std::uint16_t units = 0,
                           std::uint32_t amount = 0) {
    ChargeEntry e;
    e.callType = type;
    e.subscriber = subscriber;
    e.day = day;
    e.month = month;
    e.year = year;
    e.hour = hour;
    e.minute = minute;
    e.number = number;
    e.units = units;
    e.amountHundredths = amount;
    return e;
}

// The entries of the lines above.
inline ChargeEntry gLineEntry() {
    return entryOf(CallType::Outgoing, 21, 3, 2, 97, 14, 5, "0301234567", 12, 145);
}
inline ChargeEntry kAvaLineEntry() {
    return entryOf(CallType::Incoming, 255, 3, 2, 97, 14, 7, "0891234");
}
inline ChargeEntry vLineEntry() {
    return entryOf(CallType::Connected, 22, 4, 2, 97, 9, 30, "040998877");
}
inline ChargeEntry memoryLineEntry() {
    ChargeEntry e = entryOf(CallType::Memory, 21, 3, 2, 97, 14, 5, "0301234567", 12, 145);
    e.durationMinutes = 3;
    e.durationSeconds = 27;
    return e;
}

}  // namespace rz::pbx_lines
