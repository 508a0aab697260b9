#pragma once
// The print of the caller list on the program's printer.

#include <functional>
#include <string_view>

#include "acquisition/caller_list.h"
#include "ui/ui.h"

namespace rz {

/// The printer as the caller-list print uses it; the program fills it with its printer output.
struct PrinterSink {
    std::function<bool(Ui&)> open;  // the printer check; false (error shown) when not ready
    std::function<void(std::string_view)> write;  // raw text, line ends included
    std::function<bool(Ui&)> close;               // ends the job; false (error shown) on failure
};

/// Prints the list with headings, page breaks every pageLines lines and a final form feed;
/// nothing when the list is empty or the printer is not ready. The short high tone ends it
/// when soundOn.
void printCallerList(Ui& ui, const CallerListView& view, const PrinterSink& printer, int pageLines,
                     bool soundOn);

}  // namespace rz
