/*
 * Checks that HeapErrorScope installs heapErrorHandler for its own lifetime and then puts the
 * previous handler back, and that the handler shows its message before it throws std::bad_alloc.
 */
#include "app/heap_error.h"

#include <gtest/gtest.h>

#include "tests/support/headless_ui.h"
#include "ui/window.h"

namespace rz {
namespace {

TEST(HeapError, TheHookShowsMessage270AndLetsTheAllocationFail) {
    HeadlessUi h;
    const std::new_handler before = std::get_new_handler();
    std::string shown;
    {
        HeapErrorScope scope(h.ui);
        EXPECT_EQ(std::get_new_handler(), &heapErrorHandler);
        h.backend.inspect([&] { shown = screenText(h.ui); });
        h.backend.type(" ");
        // The hook is called directly, so no memory has to run out; the queued space answers the
        // message.
        EXPECT_THROW(std::get_new_handler()(), std::bad_alloc);
        EXPECT_EQ(std::get_new_handler(), &heapErrorHandler);  // still installed afterwards
    }
    EXPECT_EQ(std::get_new_handler(), before);
    EXPECT_NE(shown.find("[38] Nicht genügend freier Speicher für die Funktion"),
              std::string::npos);
    EXPECT_EQ(windowDepth(h.ui), 0);
}

}  // namespace
}  // namespace rz
