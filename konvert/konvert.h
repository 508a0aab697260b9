#pragma once
// The converter: reads one charge file of the memory-extension tool and writes its records as a
// log file of charge entries of type "M", reporting its progress as plain text lines.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "konvert/console_output.h"
#include "platform/date_time.h"

namespace rz {

constexpr int KONVERT_EXIT_OK = 0;
constexpr int KONVERT_EXIT_HELP = 1;
constexpr int KONVERT_EXIT_ERROR = 2;

/// The text every tool file begins with.
constexpr std::string_view MEMTOOL_SIGNATURE = "Duvazevavozezu";
/// The header is read up to its zero byte, but never beyond this many characters.
constexpr size_t HEADER_READ_LIMIT = 201;

/// Error codes of the file checks, beside the I/O result codes.
constexpr int KONVERT_WRONG_FILE_TYPE = 200;
constexpr int KONVERT_NO_RECORDS = 201;

struct KonvertContext {
    ConsoleOutput& out;
    DateTime today;                    // its year and month date the records
    std::function<void()> waitForKey;  // the parameter help waits for any key
};

/// Shows the parameter help, waits for a key; returns KONVERT_EXIT_HELP. Asked with "--help"
/// (linuxHelp) the same text goes out without clearing the screen and without waiting, and the
/// result is KONVERT_EXIT_OK.
int showUsage(KonvertContext& context, bool linuxHelp = false);

/// Reports a failed file operation with its code and file name (for 200 and 201 the text itself
/// is shown). Returns the exit code: KONVERT_EXIT_ERROR, or KONVERT_EXIT_OK for code 0, which
/// shows nothing.
int showFileError(KonvertContext& context, int code, std::string_view name);

/// The whole program for the arguments without the program name (CP437); returns the exit code.
/// The target is replaced only as a whole: a source that ends early or is no tool file leaves
/// it with the records converted before, a failed write of the target leaves it as it was.
int runKonvert(const std::vector<std::string>& arguments, KonvertContext& context);

}  // namespace rz
