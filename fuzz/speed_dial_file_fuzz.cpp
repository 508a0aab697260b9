// links: rz_directory
// The speed-dial directory from outside: a ".KWZ" file of the PBX maker's configuration
// program and the ".KW2" phone book beside it, loaded as at start-up, then every number
// looked up both ways the program has (one lookup, the prepared matcher), which must agree.
//
// Input: one byte of settings, two bytes (low first) with the length of the ".KWZ" part, the
// ".KWZ" bytes, then the ".KW2" bytes.
//   bits 0-1: the PBX model        bit 2: there is no ".KW2" file
//   bit 3: the ".KWZ" file is read-only

#include <algorithm>
#include <cstdint>
#include <string>

#include "directory/number_lookup.h"
#include "directory/speed_dial_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/dos_file.h"
#include "ui/ui_reporter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rz;
    if (size < 3) return 0;
    const uint8_t settings = data[0];
    const size_t kwzSize = std::min<size_t>(data[1] | data[2] << 8, size - 3);
    fuzz::enterEmptyFolder();
    fuzz::writeFile("FUZZ.KWZ", data + 3, kwzSize);
    if (!(settings & 0x04)) fuzz::writeFile("FUZZ.KW2", data + 3 + kwzSize, size - 3 - kwzSize);
    if (settings & 0x08) setReadOnly("FUZZ.KWZ", true);

    fuzz::FuzzUi f(8);
    SpeedDialDirectory directory;
    bool loaded = false;
    fuzz::runHeadless([&] {
        UiReporter reporter(f.ui);
        loadDirectory(reporter, directory, settings & 0x03, "FUZZ.KWZ");
        loaded = true;
    });
    if (!loaded) return 0;
    fuzz::require(directory.entries.size() == SPEED_DIAL_ENTRIES + 1, "the table has 400 entries");
    const NumberMatcher matcher(directory);
    for (int k = 1; k <= SPEED_DIAL_ENTRIES; ++k) {
        const SpeedDialEntry& entry = directory.entries[k];
        fuzz::require(entry.number.size() <= NUMBER_CAPACITY && entry.name.size() <= NAME_CAPACITY,
                      "numbers and names fit their fields");
        for (const std::string& number : {entry.number, "0" + entry.number + "1"}) {
            uint16_t index = 0;
            const bool found = lookupNumber(directory, number, index);
            fuzz::require(matcher.find(number) == (found ? index : 0),
                          "the matcher finds what the lookup finds");
        }
    }
    return 0;
}
