/*
 * Carries an export from its first progress line to the closing of its window. An export function
 * reports through the Reporter it is given, writes an ExportTextFile and ends with either
 * abandonExport or finishExport; the ExportResult they return tells runInExportWindow whether to
 * sound a tone and wait.
 */
#include "reports/export_frame.h"

#include "ui/beep.h"
#include "ui/key_input.h"
#include "ui/message_window.h"
#include "ui/ui.h"
#include "ui/ui_reporter.h"

namespace rz {

namespace {

// Text area of every export window.
constexpr int LEFT = 16, TOP = 3, RIGHT = 65, BOTTOM = 22;
constexpr int EXPORT_WAIT_SECONDS = 15;

}  // namespace

void startExportProgress(Reporter& reporter, std::string_view shownName) {
    reporter.progressLine("");
    reporter.progressLine(std::string("Erzeuge: ") + std::string(shownName));
}

// NotCreated makes runInExportWindow close the window at once, without tone or wait.
ExportResult abandonExport(Reporter& reporter, int result, std::string_view fileName) {
    reporter.dosError(result, fileName);
    return ExportResult::NotCreated;
}

ExportResult finishExport(Reporter& reporter, int result, std::string_view fileName,
                          std::string_view completionText) {
    reporter.progressMark('C');
    reporter.progressLine("");
    reporter.progressLine("");
    if (!reporter.dosError(result, fileName)) return ExportResult::Failed;
    reporter.progressLine(completionText);
    return ExportResult::Written;
}

// A Failed export still returns true, since its file had been created; it waits for a key like a
// written one but stays silent.
bool runInExportWindow(Ui& ui, std::string_view title,
                       const std::function<ExportResult(Reporter&)>& run) {
    openWindow(ui,
               {.foreground = 0,
                .background = 15,
                .left = LEFT,
                .top = TOP,
                .right = RIGHT,
                .bottom = BOTTOM},
               FRAME_PLAIN, title);
    UiReporter reporter(ui);
    const ExportResult result = run(reporter);
    if (result != ExportResult::NotCreated) {
        if (result == ExportResult::Written && ui.settings.soundOn) beepHigh(ui);
        waitForKey(ui, EXPORT_WAIT_SECONDS);
    }
    closeWindow(ui);
    return result != ExportResult::NotCreated;
}

void ExportTextFile::writeLine(std::string_view text) {
    write(text);
    write(EXPORT_LINE_END);
}

void ExportTextFile::write(std::string_view text) {
    // The first error sticks: later calls write nothing and cannot replace its code, so callers
    // need to look only at the result of close.
    if (writeError_ == IO_OK) writeError_ = replacement_.file().write(text.data(), text.size());
}

int ExportTextFile::close() {
    // After a write error the temporary file is given up instead of committed, so a partial text
    // cannot take the place of the target.
    if (writeError_ != IO_OK) {
        replacement_.abandon();
        return writeError_;
    }
    return replacement_.commit();
}

}  // namespace rz
