#include "reports/export_frame.h"

#include "ui/error_catalog.h"
#include "ui/message_window.h"
#include "ui/system_services.h"

namespace rz {

namespace {

// Text area of every export window.
constexpr int LEFT = 16, TOP = 3, RIGHT = 65, BOTTOM = 22;
constexpr int EXPORT_WAIT_SECONDS = 15;

}  // namespace

void openExportWindow(Ui& ui, std::string_view title, std::string_view shownName) {
    openWindow(ui, 0, 15, LEFT, TOP, RIGHT, BOTTOM, FRAME_PLAIN, title);
    writeLine(ui.screen, "");
    writeLine(ui.screen, std::string("Erzeuge: ") + std::string(shownName));
}

void writeProgress(Ui& ui, char mark) {
    writeText(ui.screen, std::string_view(&mark, 1));
}

void abandonExportWindow(Ui& ui, int result, std::string_view fileName) {
    showDosError(ui, result, fileName);
    closeWindow(ui);
}

void finishExportWindow(Ui& ui, int result, std::string_view fileName,
                        std::string_view completionText) {
    writeProgress(ui, 'C');
    writeLine(ui.screen, "");
    writeLine(ui.screen, "");
    if (showDosError(ui, result, fileName)) {
        if (ui.settings.soundOn) beepHigh(ui);
        writeLine(ui.screen, completionText);
    }
    waitForKey(ui, EXPORT_WAIT_SECONDS);
    closeWindow(ui);
}

void ExportTextFile::writeLine(std::string_view text) {
    if (writeError_ != IO_OK) return;
    writeError_ = replacement_.file().write(text.data(), text.size());
    if (writeError_ == IO_OK)
        writeError_ = replacement_.file().write(EXPORT_LINE_END.data(), EXPORT_LINE_END.size());
}

int ExportTextFile::close() {
    if (writeError_ != IO_OK) {
        replacement_.abandon();
        return writeError_;
    }
    return replacement_.commit();
}

}  // namespace rz
