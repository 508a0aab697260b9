#pragma once
// Runs the converter's logic with its output captured and a counted key wait.

#include <string>
#include <string_view>
#include <vector>

#include "konvert/konvert.h"
#include "platform/cp437.h"

namespace rz {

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
    std::string output;  // the bytes as they went out, in the locale's character set (UTF-8)
    int keyWaits = 0;
    ConsoleOutput out;
    KonvertContext context{out, {}, [this] { ++keyWaits; }};
};

}  // namespace rz
