#pragma once
// The numbered messages of the program and the texts of DOS and printer errors. All texts are
// code page 437.

#include <string>
#include <string_view>
#include <vector>

#include "ui/message_code.h"
#include "ui/ui.h"

namespace rz {

/// The lines of a message as the window shows them. Code 0 gives the last message again, with
/// the detail that belonged to it; otherwise detail is used as showMessage describes.
std::vector<std::string> messageLines(const ErrorCatalogState& state, int code,
                                      std::string_view detail);

/// Shows message code in its window until a key, a click or 15 seconds; code 0 repeats the
/// last message. detail is the serial error text for codes 7, 8, 101..103, the PBX line for
/// codes 40 and 41 (its first 60 characters), the count of further damaged lines for code 42
/// and the log file's name for code 280; a repeat shows the detail of the first showing.
void showMessage(Ui& ui, MessageCode code, std::string_view detail = {});

/// The text line of an I/O result or printer code, with name where the text includes it. For
/// codes 2, 3 and 5 the window shows name on a line of its own above this text; code 500 has
/// no text.
std::string dosErrorText(int code, std::string_view name);

/// Shows nothing and returns true for code 0; else shows the error until a key, returns false.
bool showDosError(Ui& ui, int code, std::string_view name);

}  // namespace rz
