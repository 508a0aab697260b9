#include "app/heap_error.h"

#include "base/message_code.h"
#include "ui/error_catalog.h"

namespace rz {

namespace {

// The Ui the hook shows its message in; set only by HeapErrorScope.
Ui*& handlerUi() {
    static Ui* ui = nullptr;
    return ui;
}

}  // namespace

void heapErrorHandler() {
    // The message window needs a little memory itself; while it shows, a failing allocation
    // must fail at once instead of coming back here.
    struct Reinstall {
        ~Reinstall() { std::set_new_handler(heapErrorHandler); }
    } reinstall;
    std::set_new_handler(nullptr);
    if (Ui* ui = handlerUi()) {
        try {
            showMessage(*ui, MessageCode::OutOfMemory);
        } catch (const std::bad_alloc&) {
            // Not even the message fits; the allocation fails all the same.
        }
    }
    throw std::bad_alloc();
}

HeapErrorScope::HeapErrorScope(Ui& ui)
    : previousUi_(handlerUi()), previousHandler_(std::set_new_handler(heapErrorHandler)) {
    handlerUi() = &ui;
}

HeapErrorScope::~HeapErrorScope() {
    handlerUi() = previousUi_;
    std::set_new_handler(previousHandler_);
}

}  // namespace rz
