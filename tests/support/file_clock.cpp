#include "tests/support/file_clock.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <stdexcept>

namespace rz {

DateTime localDateTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    DateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.weekday = tm.tm_wday;
    return d;
}

void setModifiedAt(const std::string& name, const DateTime& at) {
    std::tm tm{};
    tm.tm_year = at.year - 1900;
    tm.tm_mon = at.month - 1;
    tm.tm_mday = at.day;
    tm.tm_hour = at.hour;
    tm.tm_min = at.minute;
    tm.tm_sec = at.second;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    const timespec times[2] = {{t, 0}, {t, 0}};
    if (::utimensat(AT_FDCWD, name.c_str(), times, 0) != 0)
        throw std::runtime_error("cannot date " + name);
}

}  // namespace rz
