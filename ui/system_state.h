#pragma once
// Host facts found at start-up.

#include <string>

namespace rz {

enum OsKind { OS_MSDOS = 0, OS_OS2 = 1, OS_WINDOWS = 2, OS_DVIEW = 3 };

struct SystemState {
    int osKind = OS_MSDOS;
    std::string osName = "Linux";
};

}  // namespace rz
