#pragma once
// File times on the scale of the backend's clock, so that a test can start the virtual clock at
// the moment a file was written, or date a file at the virtual clock's time.

#include <ctime>
#include <string>

#include "platform/date_time.h"

namespace rz {

/// The local time of t, as the backend's clock reports times.
DateTime localDateTime(std::time_t t);

/// Sets the file's time of change to the local time at.
void setModifiedAt(const std::string& name, const DateTime& at);

}  // namespace rz
