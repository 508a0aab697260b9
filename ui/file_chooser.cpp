#include "ui/file_chooser.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/cp437.h"
#include "ui/key_codes.h"
#include "ui/message_window.h"
#include "ui/mouse_layer.h"
#include "ui/system_services.h"
#include "ui/window.h"

namespace rz {

namespace {

constexpr size_t DOT_POSITION = 10;  // 1-based, in the display line
constexpr size_t NAME_FIELD = 14;
constexpr int SELECTED_BACKGROUND = 0;

// The name in code page 437, cut to 8.3 around its last ".". Control characters, which a
// file name may hold on this system, would move the cursor when written: they show as "?".
std::string shownName(const std::string& name) {
    std::string text = cp437(name);
    for (char& c : text)
        if (static_cast<uint8_t>(c) < 0x20) c = '?';
    const size_t dot = text.rfind('.');
    if (dot == std::string::npos) return text.substr(0, 8);
    return text.substr(0, std::min<size_t>(dot, 8)) + text.substr(dot, 4);
}

std::vector<FileChooserEntry> searchEntries(std::string_view mask, uint8_t attributes,
                                            int& dosStatus) {
    int folderError = IO_OK;
    std::vector<FileChooserEntry> entries;
    for (const FoundFile& file : findFiles(std::string(mask), &folderError)) {
        if (file.readOnly && (attributes & ATTRIBUTE_READ_ONLY) == 0) continue;
        if (entries.size() == MAX_CHOOSER_ENTRIES) break;
        entries.push_back({file.name, chooserDisplayLine(file)});
    }
    dosStatus = folderError != IO_OK ? folderError : IO_NO_MORE_FILES;
    return entries;
}

void drawEntries(Ui& ui, const std::vector<FileChooserEntry>& entries, const ChooserView& view) {
    Screen& s = ui.screen;
    gotoXY(s, 1, 1);
    for (int i = view.top; i <= view.bottom; ++i) {
        if (i == view.sel) setBackgroundColour(s, SELECTED_BACKGROUND);
        writeText(s, entries[static_cast<size_t>(i - 1)].displayLine);
        setBackgroundColour(s, ui.settings.chooserBackgroundColour);
        clearToEndOfLine(s);
        if (i != view.bottom) writeLine(s, "");
    }
}

// Waits for a key; on the plain DOS host the mouse gives cursor keys, Enter and Esc meanwhile.
void waitForChooserKey(Ui& ui) {
    while (!keyPressed(ui)) {
        releaseTimeSlice(ui);
        if (ui.system.osKind == OS_MSDOS) mouseToKeys(ui);
    }
}

}  // namespace

std::string chooserDisplayLine(const FoundFile& file) {
    std::string line = " " + shownName(file.name);
    const size_t dot = line.rfind('.');
    if (line.size() > 1 && line[1] != '.' && dot != std::string::npos && dot < DOT_POSITION - 1)
        line.insert(dot, DOT_POSITION - 1 - dot, ' ');
    if (line.size() < NAME_FIELD) line.append(NAME_FIELD - line.size(), ' ');
    std::tm local{};
    const std::time_t modified = file.modified;
    localtime_r(&modified, &local);
    char details[64];
    std::snprintf(details, sizeof details, "%8lld%4d.%2d.%04d%4d:%02d ",
                  static_cast<long long>(file.size), local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min);
    return line + details;
}

ChooserView initialChooserView(int count) {
    return {count, 1, 1, std::min(count, CHOOSER_ROWS)};
}

void moveChooserView(ChooserView& v, uint8_t scanCode) {
    const bool scrolls = v.count > CHOOSER_ROWS;
    switch (scanCode) {
        case SCAN_UP:
            if (v.sel <= 1) break;
            --v.sel;
            if (scrolls && v.sel < v.top) {
                --v.top;
                --v.bottom;
            }
            break;
        case SCAN_DOWN:
            if (v.sel >= v.count) break;
            ++v.sel;
            if (scrolls && v.sel > v.bottom) {
                ++v.top;
                ++v.bottom;
            }
            break;
        case SCAN_PGUP:
            if (v.sel > v.top) {
                v.sel = v.top;
            } else if (v.sel > CHOOSER_ROWS) {
                v.top -= CHOOSER_ROWS - 1;
                v.sel = v.top;
                v.bottom = v.top + CHOOSER_ROWS - 1;
            } else {
                v = initialChooserView(v.count);
            }
            break;
        case SCAN_PGDN:
            if (v.sel < v.bottom) {
                v.sel = v.bottom;
            } else {
                v.sel = std::min(v.sel + CHOOSER_ROWS - 1, v.count);
                v.bottom = v.sel;
                v.top = v.sel > CHOOSER_ROWS ? v.sel - (CHOOSER_ROWS - 1) : 1;
            }
            break;
        case SCAN_HOME:
            v = initialChooserView(v.count);
            break;
        case SCAN_END:
            v.sel = v.bottom = v.count;
            v.top = scrolls ? v.count - (CHOOSER_ROWS - 1) : 1;
            break;
        default:
            break;
    }
}

std::string chooseFileWithStatus(Ui& ui, std::string_view mask, uint8_t attributes,
                                 int& dosStatus) {
    const std::vector<FileChooserEntry> entries = searchEntries(mask, attributes, dosStatus);
    if (entries.empty()) return {};
    if (entries.size() == 1) return entries.front().name;

    ChooserView view = initialChooserView(static_cast<int>(entries.size()));
    openWindow(ui, ui.settings.chooserTextColour, ui.settings.chooserBackgroundColour, 19, 5, 61,
               4 + view.bottom - view.top + 1, FRAME_PLAIN, "File-Auswahl");
    clearMouseState(ui);
    std::string result;
    for (;;) {
        drawEntries(ui, entries, view);
        waitForChooserKey(ui);
        const uint8_t key = readKey(ui);
        if (key == KEY_ENTER) {
            result = entries[static_cast<size_t>(view.sel - 1)].name;
            break;
        }
        if (key == KEY_ESC) {
            dosStatus = IO_OK;
            result = std::string(1, CHOOSER_ESCAPED);
            break;
        }
        if (key == 0) moveChooserView(view, readKey(ui));
    }
    closeWindow(ui);
    return result;
}

std::string chooseFile(Ui& ui, std::string_view mask, uint8_t attributes) {
    int dosStatus = IO_OK;
    return chooseFileWithStatus(ui, mask, attributes, dosStatus);
}

}  // namespace rz
