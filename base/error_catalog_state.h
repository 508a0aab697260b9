#pragma once
// What the message catalogue remembers between messages, so that a repeat shows the same text.

#include <cstdint>
#include <string>

namespace rz {

struct ErrorCatalogState {
    uint16_t lastMessageCode = 0;
    std::string lastMessageDetail;  // CP437, at most 255 characters
};

}  // namespace rz
