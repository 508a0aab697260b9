/*
 * Dates files through utimensat, turning a failed call into an exception.
 */
#include "tests/support/file_clock.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <stdexcept>

#include "platform/date_time.h"

namespace rz {

void setModifiedAt(const std::string& name, const DateTime& at) {
    const std::time_t t = secondsOfLocal(at);
    // Access time first, then modification time, both in whole seconds.
    const timespec times[2] = {{t, 0}, {t, 0}};
    if (::utimensat(AT_FDCWD, name.c_str(), times, 0) != 0)
        throw std::runtime_error("cannot date " + name);
}

}  // namespace rz
