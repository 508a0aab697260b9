#pragma once
// The numbered messages of the program and the texts of DOS and printer errors.

#include <string>
#include <string_view>
#include <vector>

#include "ui/ui.h"

namespace rz {

/// The lines of a message as the window shows them (code 0: the last message again).
std::vector<std::string> messageLines(const ErrorCatalogState& state, int code,
                                      std::string_view detail);

/// Shows message code in its window until a key, a click or 15 seconds. detail is the serial
/// error text for codes 7, 8, 101..103 and the PBX line for codes 40 and 41.
void showMessage(Ui& ui, int code, std::string_view detail = {});

/// The text of an I/O result or printer code, with name where the text includes it.
std::string dosErrorText(int code, std::string_view name);

/// Shows nothing and returns true for code 0; else shows the error until a key, returns false.
bool showDosError(Ui& ui, int code, std::string_view name);

}  // namespace rz
