#pragma once
// Everything the user interface needs in one place: the backend, the screen, the window stack,
// the keyboard and mouse, the interface settings and the message catalogue's memory. One Ui is
// owned by the program and handed to every function that draws or waits.

#include <string>

#include "base/error_catalog_state.h"
#include "platform/backend.h"
#include "platform/keyboard.h"
#include "ui/input_history.h"
#include "ui/mouse_layer.h"
#include "ui/screen.h"
#include "ui/system_state.h"
#include "ui/ui_settings.h"
#include "ui/window_stack.h"

namespace rz {

struct Ui {
    explicit Ui(Backend& b) : backend(b) {}
    Backend& backend;
    Screen screen;
    WindowStack windows;
    UiSettings settings;
    Keyboard keyboard;
    MouseLayer mouse;
    SystemState system;
    ErrorCatalogState messages;
    InputHistory history;
};

}  // namespace rz
