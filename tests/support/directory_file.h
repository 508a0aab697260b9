#pragma once
// Speed-dial directory files (".KWZ") that tests write into a folder.

#include <string>

#include "directory/speed_dial_directory.h"
#include "directory/speed_dial_fields.h"

namespace rz {

/// A ".KWZ" file whose first entry gives number the name (CP437).
inline std::string directoryWith(const std::string& number, const std::string& name) {
    std::string bytes = std::string(headerForModel(0)) + '\0';
    for (int i = 0; i < 200; ++i) {
        const NumberField field = encodeNumberField(i == 0 ? number : "");
        bytes.append(field.begin(), field.end());
    }
    for (int i = 0; i < 200; ++i) {
        const NameField field = encodeNameField((i == 0 ? name : std::string()) + '\0');
        bytes.append(field.begin(), field.end());
    }
    bytes.append(LOCAL_AND_BLOCKED_SIZE, '\0');
    return bytes;
}

}  // namespace rz
