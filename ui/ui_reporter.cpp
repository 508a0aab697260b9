/*
 * Passes an operation's messages and questions to the matching ui functions and writes its
 * progress straight to the screen at the cursor.
 */
#include "ui/ui_reporter.h"

#include "ui/ask_yes_no.h"
#include "ui/error_catalog.h"
#include "ui/screen.h"

namespace rz {

void UiReporter::message(MessageCode code, std::string_view detail) {
    showMessage(ui_, code, detail);
}

bool UiReporter::dosError(int result, std::string_view name) {
    return showDosError(ui_, result, name);
}

bool UiReporter::askYesNo(std::string_view question, bool beep) {
    // Without rz:: the name would find this member, which hides the free function.
    return rz::askYesNo(ui_, question, beep);
}

void UiReporter::progressLine(std::string_view text) {
    writeLine(ui_.screen, text);
}

void UiReporter::progressUpdate(std::string_view text) {
    gotoXY(ui_.screen, 1, whereY(ui_.screen));
    // Clearing first keeps the tail of a longer earlier text from showing behind a shorter one.
    clearToEndOfLine(ui_.screen);
    writeText(ui_.screen, text);
}

void UiReporter::progressMark(char mark) {
    writeText(ui_.screen, std::string_view(&mark, 1));
}

}  // namespace rz
