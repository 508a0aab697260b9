/*
 * Gives the receive loop the system's clocks and a pause that arriving bytes can cut short.
 */
#include "rirezord/service_waiter.h"

#include <chrono>
#include <thread>

#include "platform/date_time.h"

namespace rz {

int64_t ServiceWaiter::milliseconds() {
    using namespace std::chrono;
    // Setting the system time does not move this clock, so only differences between readings mean
    // anything.
    return duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count();
}

DateTime ServiceWaiter::now() {
    return localNow();
}

void ServiceWaiter::releaseTimeSlice() {
    if (serial_ == nullptr || !serial_->device) {
        sleepMs(SERVICE_IDLE_MS);
        return;
    }
    waitForBytes(serial_->device->ring, SERVICE_IDLE_MS);
}

void ServiceWaiter::sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace rz
