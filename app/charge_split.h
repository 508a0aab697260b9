#pragma once
// The functions of the split menu: copies of the entries into one file per subscriber or per
// month, the deletion of the entries before a date from the current file, and the save of the
// filtered entries into a file of the user's choice. Each runs in its own window.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/program.h"
#include "charges/charge_entry.h"

namespace rz {

/// "SP_T" or "SP_M" prefix + n in decimal without leading zeros + ".GEB".
std::string splitFileName(std::string_view prefix, int n);

/// Whether the deletion before the date of splitDateKey keeps entry: its date key (with the
/// full year, so 1.2.26 lies after 31.12.99) is at least splitDateKey.
bool keptByDateDeletion(const ChargeEntry& entry, std::int32_t splitDateKey);

/// For every subscriber 5..99 whose known flag is set, writes the store's entries of that
/// subscriber into SP_T<n>.GEB; a file that got no entry is erased again. The current file
/// stays as it is.
void splitBySubscriber(Program& program);

/// For every month 1..12, writes the store's entries of that month, whatever their year, into
/// SP_M<m>.GEB; a file that got no entry is erased again.
void splitByMonths(Program& program);

/// Writes the current charge file anew with only its records dated on or after the split date
/// (all records of the file, also those beyond the store's capacity, each as stored), once the
/// user has agreed to the deletion of the counted older ones; without that nothing changes. The
/// new content replaces the file only when complete; then the store is loaded anew.
void deleteBeforeDate(Program& program);

/// Asks for a file name and writes the visible entries into it, asking before an existing file
/// is overwritten; repeats the question after a failed creation and, with message 1, after a
/// name that cannot be created (a wildcard, as in the proposal "*.GEB"). An empty answer or Esc
/// writes nothing.
void saveFilteredData(Program& program);

}  // namespace rz
