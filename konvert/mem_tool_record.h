#pragma once
// The records of the memory-extension tool's charge files and their conversion into the 46-byte
// charge entries of log files that rirezor takes in.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/date_time.h"

namespace rz {

constexpr size_t MEMTOOL_RECORD_SIZE = 23;
/// A log file holds charge entries of this size, without header.
constexpr size_t LOG_RECORD_SIZE = 46;

using MemToolRecord = std::array<uint8_t, MEMTOOL_RECORD_SIZE>;
using LogRecord = std::array<uint8_t, LOG_RECORD_SIZE>;

/// The log record of type "M" for one tool record. The tool stores no year: the record gets the
/// year of today, or the year before when its month lies after today's month.
LogRecord convertRecord(const MemToolRecord& record, const DateTime& today);

}  // namespace rz
