#include "ui/message_window.h"

#include "ui/mouse_layer.h"

namespace rz {

void openWindow(Ui& ui, const TextWindow& window, FrameStyle style, std::string_view title) {
    hideMousePointer(ui);
    saveScreen(ui);
    showMousePointer(ui);
    drawWindow(ui, window, style, title);
    setCursorVisible(ui, false);
}

void closeWindow(Ui& ui) {
    hideMousePointer(ui);
    restoreScreen(ui);
    showMousePointer(ui);
}

}  // namespace rz
