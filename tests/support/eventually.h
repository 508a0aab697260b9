#pragma once
// Waiting for something a real thread, process or peer does, bounded by a deadline.

#include <chrono>
#include <functional>

namespace rz {

/// Looks at condition every step until it holds or limit of real time has passed; true when it
/// held.
bool eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds limit = std::chrono::seconds(5),
                std::chrono::milliseconds step = std::chrono::milliseconds(1));

}  // namespace rz
