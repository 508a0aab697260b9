#pragma once
// The windows of the numbered messages and of DOS and printer errors; their texts are in
// base/error_texts.h.

#include <string_view>

#include "ui/ui.h"

namespace rz {

enum class MessageCode : int;

/// Shows message code in its window until a key, a click or 15 seconds; code 0 repeats the
/// last message, with the detail of the first showing. detail is used as messageLines
/// describes.
void showMessage(Ui& ui, MessageCode code, std::string_view detail = {});

/// Shows nothing and returns true for code 0; else shows the error until a key, returns false.
/// For the codes namedOnOwnLine names, the name stands in black above the text.
bool showDosError(Ui& ui, int code, std::string_view name);

}  // namespace rz
