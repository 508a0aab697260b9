// links: rz_konvert
// The converter's input: the charge file of the memory-extension tool (header, record count,
// 23-byte records), converted into a log file, which must hold whole 46-byte records of type
// M; and the command line with its file-name rules.
//
// Input: one byte of settings, then
//   bit 0 clear: the bytes of the source file;
//   bit 0 set: the arguments, separated by line feeds (CP437).

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "konvert/konvert.h"
#include "konvert/konvert_arguments.h"
#include "konvert/mem_tool_record.h"
#include "platform/dos_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rz;
    if (size == 0) return 0;
    ConsoleOutput out;
    out.emit = [](std::string_view) {};
    KonvertContext context{out, DateTime{1997, 2, 3}, [] {}};
    fuzz::enterEmptyFolder();

    if (data[0] & 0x01) {
        std::vector<std::string> arguments(1);
        for (size_t i = 1; i < size; ++i) {
            if (data[i] == '\n')
                arguments.emplace_back();
            else
                arguments.back() += static_cast<char>(data[i]);
        }
        const KonvertArguments names = parseArguments(arguments);
        fuzz::require(names.showHelp || !names.source.empty(), "a source is named unless help");
        return 0;
    }

    fuzz::writeFile("QUELLE.GEB", data + 1, size - 1);
    const int exitCode = runKonvert({"QUELLE.GEB", "ZIEL.LOG"}, context);
    fuzz::require(exitCode == KONVERT_EXIT_OK || exitCode == KONVERT_EXIT_ERROR,
                  "a conversion ends with 0 or 2");
    if (fileExists("ZIEL.LOG")) {
        const std::string log = fuzz::readFile("ZIEL.LOG");
        fuzz::require(log.size() % LOG_RECORD_SIZE == 0, "the log file holds whole records");
        for (size_t at = 0; at < log.size(); at += LOG_RECORD_SIZE)
            fuzz::require(log[at + 1] == 'M', "every converted record is of type M");
    }
    return 0;
}
