#pragma once
// Runs the converter's logic with its output captured and a counted key wait.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "konvert/konvert.h"
#include "platform/cp437.h"

namespace rz {

/// CP437 output as UTF-8 for comparisons; line ends stay line ends.
inline std::string outputUtf8(std::string_view cp437Bytes) {
    std::string result;
    for (size_t start = 0; start <= cp437Bytes.size();) {
        const size_t end = std::min(cp437Bytes.find('\n', start), cp437Bytes.size());
        result += cp437ToUtf8(cp437Bytes.substr(start, end - start));
        if (end < cp437Bytes.size()) result += '\n';
        start = end + 1;
    }
    return result;
}

struct KonvertRun {
    explicit KonvertRun(bool terminal = false, DateTime today = {}) {
        out.terminal = terminal;
        out.emit = [this](std::string_view bytes) { output += bytes; };
        context.today = today;
    }
    KonvertRun(const KonvertRun&) = delete;
    KonvertRun& operator=(const KonvertRun&) = delete;

    /// Arguments in UTF-8, as a shell hands them over.
    int operator()(const std::vector<std::string>& arguments) {
        std::vector<std::string> converted;
        for (const auto& a : arguments) converted.push_back(cp437(a));
        return runKonvert(converted, context);
    }
    std::string utf8() const { return outputUtf8(output); }

    std::string output;  // the bytes as they went out
    int keyWaits = 0;
    ConsoleOutput out;
    KonvertContext context{out, {}, [this] { ++keyWaits; }};
};

}  // namespace rz
