#include "ui/message_window.h"

#include "ui/mouse_layer.h"

namespace rz {

void openWindow(Ui& ui, int foreground, int background, int left, int top, int right, int bottom,
                FrameStyle style, std::string_view title) {
    hideMousePointer(ui);
    saveScreen(ui);
    showMousePointer(ui);
    drawWindow(ui, foreground, background, left, top, right, bottom, style, title);
    setCursorVisible(ui, false);
}

void closeWindow(Ui& ui) {
    hideMousePointer(ui);
    restoreScreen(ui);
    showMousePointer(ui);
}

}  // namespace rz
