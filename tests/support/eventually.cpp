/*
 * Polls a condition on the calling thread, timed by the steady clock.
 */
#include "tests/support/eventually.h"

#include <thread>

namespace rz {

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit,
                std::chrono::milliseconds step) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Tested before the deadline, so even a zero limit gets one look.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

}  // namespace rz
