#pragma once
// What happens when memory runs out: the allocation-failure hook of the C++ runtime shows
// message 270 ("Nicht genügend freier Speicher für die Funktion") and lets the allocation fail,
// so that the program goes on without the memory. An allocation made with
// `new (std::nothrow)` then yields nullptr, which its caller checks; a plain `new` throws
// std::bad_alloc as it always does.

#include <new>

#include "ui/ui.h"

namespace rz {

/// The hook itself (a std::new_handler). Shows message 270 through the Ui of the installed
/// scope, then throws std::bad_alloc, which makes the allocation fail.
void heapErrorHandler();

/// Installs heapErrorHandler for ui while it lives; the hook the program had before comes back
/// when it ends. The runtime's hook takes no argument, so the scope is the one place that keeps
/// a way to the Ui outside the objects handed round.
class HeapErrorScope {
  public:
    explicit HeapErrorScope(Ui& ui);
    ~HeapErrorScope();
    HeapErrorScope(const HeapErrorScope&) = delete;
    HeapErrorScope& operator=(const HeapErrorScope&) = delete;

  private:
    Ui* previousUi_;
    std::new_handler previousHandler_;
};

}  // namespace rz
