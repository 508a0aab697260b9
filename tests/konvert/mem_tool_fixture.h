#pragma once
// Small charge files of the memory-extension tool, built byte by byte for the converter tests.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "konvert/mem_tool_record.h"

namespace rz {

struct ToolCall {
    uint32_t amountHundredths = 0;  // 24 bits
    uint16_t seconds = 0;
    uint8_t subscriberBcd = 0x21;
    uint8_t month = 5, day = 17, hour = 14, minute = 38;
    std::array<uint8_t, 8> number{0x01, 0x23, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
};

/// The 23 bytes of a tool record; the bytes the converter must not read hold 0xEE.
inline MemToolRecord toolRecord(const ToolCall& call) {
    MemToolRecord r;
    r.fill(0xEE);
    r[0] = static_cast<uint8_t>(call.amountHundredths);
    r[1] = static_cast<uint8_t>(call.amountHundredths >> 8);
    r[2] = static_cast<uint8_t>(call.amountHundredths >> 16);
    r[4] = static_cast<uint8_t>(call.seconds);
    r[5] = static_cast<uint8_t>(call.seconds >> 8);
    r[6] = call.subscriberBcd;
    r[7] = call.month;
    r[8] = call.day;
    r[9] = call.hour;
    r[10] = call.minute;
    for (size_t i = 0; i < call.number.size(); ++i) r[11 + i] = call.number[i];
    return r;
}

/// The header of a version 1.0 file, with its zero byte.
inline std::string versionOneHeader() {
    return std::string("Duvazevavozezu V1.0") + '\0';
}

/// header as given (a zero byte only if it holds one), the count, then the records.
inline std::string toolFile(const std::string& header, unsigned count,
                            const std::vector<MemToolRecord>& records) {
    std::string bytes = header;
    bytes += static_cast<char>(count & 0xFF);
    bytes += static_cast<char>(count >> 8);
    for (const auto& r : records) bytes.append(r.begin(), r.end());
    return bytes;
}

inline std::string toolFile(const std::vector<MemToolRecord>& records) {
    return toolFile(versionOneHeader(), static_cast<unsigned>(records.size()), records);
}

}  // namespace rz
