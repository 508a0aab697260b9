#pragma once
// The texts of the program's numbered messages and of DOS and printer errors, as every window,
// log line and report names them. All texts are code page 437.

#include <string>
#include <string_view>
#include <vector>

#include "base/error_catalog_state.h"

namespace rz {

/// The lines of a message as the window shows them. Code 0 gives the last message again, with
/// the detail that belonged to it; otherwise detail is the serial error text for codes 7, 8,
/// 101..103, the PBX line for codes 40 and 41 (its first 60 characters), the count of further
/// damaged lines for code 42 and the log file's name for code 280.
std::vector<std::string> messageLines(const ErrorCatalogState& state, int code,
                                      std::string_view detail);

/// Remembers code as the last message, with the detail a repeat shows again.
void rememberMessage(ErrorCatalogState& state, int code, std::string_view detail);

/// Codes 40 and 41, whose second line is a PBX line.
bool isPbxLineMessage(int code);

/// The text line of an I/O result or printer code, with name where the text includes it; code
/// 500 has no text.
std::string dosErrorText(int code, std::string_view name);

/// The codes whose error window shows the name on a line of its own above the text (2, 3, 5
/// and the refusals of the file seam).
bool namedOnOwnLine(int code);

}  // namespace rz
