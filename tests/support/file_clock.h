#pragma once
// File times on the scale of the backend's clock: a test dates a file at a time of the virtual
// clock (platform/date_time.h gives the virtual clock's time of a file).

#include <string>

#include "platform/date_time.h"

namespace rz {

/// Sets the file's time of change to the local time at.
void setModifiedAt(const std::string& name, const DateTime& at);

}  // namespace rz
