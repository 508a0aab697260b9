/*
 * Prints the caller list page by page through the three functions of a PrinterSink. Nothing is
 * written unless open succeeds; after that the printing runs through to close. callerListLine
 * supplies the text of an entry, and the code here adds the indent, the line ends, the headings
 * and the line count that decides where a page ends.
 */
#include "acquisition/caller_list_print.h"

#include <string>

#include "platform/cp437.h"
#include "ui/beep.h"
#include "ui/printer_text.h"
#include "ui/ui.h"
#include "ui/ui_clock.h"

namespace rz {

namespace {

constexpr int PRINT_RULE_LENGTH = 68;
constexpr int LIST_RULE_LENGTH = 52;
constexpr int PRINT_FIRST_COUNT = 7;  // lines on the first page before the first entry
constexpr int PRINT_NEXT_COUNT = 4;   // lines on a following page before its first entry
constexpr std::string_view PRINT_INDENT = "    ";
constexpr std::string_view LINE_END = "\r\n";
constexpr char PRINT_FORM_FEED = '\x0C';

}  // namespace

void printCallerList(Ui& ui, const CallerListView& view, const PrinterSink& printer, int pageLines,
                     bool soundOn) {
    if (view.callers.callerCount == 0) return;
    if (!printer.open(ui)) return;
    // An empty text gives a bare line end without the indent.
    const auto line = [&](std::string_view text) {
        std::string out;
        if (!text.empty()) {
            out = PRINT_INDENT;
            out += text;
        }
        out += LINE_END;
        printer.write(out);
    };
    const std::string heading = cp437("  Nr   Tln     Datum    Uhrzeit          Anrufer");
    const std::string rule = "  " + std::string(LIST_RULE_LENGTH, '\xC4');
    line("");
    line("         A n r u f e r l i s t e   v o m  :  " + todayText(ui));
    line(std::string(PRINT_RULE_LENGTH, '-'));
    line("");
    line(heading);
    line(rule);
    int count = PRINT_FIRST_COUNT;
    for (int i = 1; i <= view.callers.callerCount; ++i) {
        line(printableText(callerListLine(view, i, 4)));
        ++count;
        // With pageLines 60 the first page takes 53 entries (7 + 53) and a following page 56 (4 +
        // 56). The test is for equality, so a pageLines of 7 or less is never met on the first
        // page.
        if (count == pageLines) {
            printer.write(std::string(1, PRINT_FORM_FEED) + std::string(LINE_END));
            line(heading);
            line(rule);
            count = PRINT_NEXT_COUNT;
        }
    }
    if (count > 1) printer.write(std::string(1, PRINT_FORM_FEED));
    printer.close(ui);
    if (soundOn) beepHigh(ui);
}

}  // namespace rz
