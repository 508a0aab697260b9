#include "platform/date_time.h"

#include <chrono>
#include <ctime>

namespace rz {

DateTime localNow() {
    using namespace std::chrono;
    const auto moment = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto millis = duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()) % 1000;
    DateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    t.hundredths = static_cast<int>(millis.count()) / 10;
    t.weekday = local.tm_wday;
    return t;
}

}  // namespace rz
