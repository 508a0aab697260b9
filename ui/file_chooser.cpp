#include "ui/file_chooser.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "platform/cp437.h"
#include "platform/date_time.h"
#include "ui/key_codes.h"
#include "ui/key_input.h"
#include "ui/message_window.h"
#include "ui/mouse_layer.h"
#include "ui/time_slice.h"
#include "ui/ui.h"
#include "ui/window.h"

namespace rz {

namespace {

constexpr size_t DOT_POSITION = 10;  // 1-based, in the display line
constexpr size_t NAME_FIELD = 14;
constexpr int SELECTED_BACKGROUND = 0;
// The text area of the window: screen columns and the first row, 1-based.
constexpr int AREA_LEFT = 19, AREA_RIGHT = 61, AREA_TOP = 5;
constexpr int PIXELS_PER_CELL = 8;

constexpr size_t BASE_COLUMNS = 8;       // the name before its "." ...
constexpr size_t EXTENSION_COLUMNS = 4;  // ... and the "." with three characters
constexpr size_t NAME_COLUMNS = BASE_COLUMNS + EXTENSION_COLUMNS;  // a name without extension
constexpr size_t KEPT_TAIL = 3;  // the end of a cut name often tells files apart (KUNDE1, KUNDE2)
constexpr char CUT_SIGN = '~';

// A name as the chooser shows it, in code page 437: the part before the last "." and the rest.
struct ShownName {
    std::string base;
    std::string extension;
    std::string wholeBase;  // before it was cut
    std::string text() const { return base + extension; }
};

// The first and the last characters of text with the cut sign between them, in width columns.
std::string cutTo(const std::string& text, size_t width, size_t tail) {
    if (text.size() <= width) return text;
    return text.substr(0, width - 1 - tail) + CUT_SIGN + text.substr(text.size() - tail);
}

// Control characters, which a file name may hold on this system, would move the cursor when
// written: they show as "?".
ShownName shownName(const std::string& name) {
    std::string text = cp437(name);
    for (char& c : text)
        if (static_cast<uint8_t>(c) < 0x20) c = '?';
    const size_t dot = text.rfind('.');
    if (dot == std::string::npos) return {cutTo(text, NAME_COLUMNS, KEPT_TAIL), "", text};
    const std::string base = text.substr(0, dot);
    return {cutTo(base, BASE_COLUMNS, KEPT_TAIL), cutTo(text.substr(dot), EXTENSION_COLUMNS, 0),
            base};
}

// The start of the name before its "." with the cut sign and number n behind it.
ShownName numberedName(const ShownName& shown, int n) {
    const std::string suffix = CUT_SIGN + std::to_string(n);
    const size_t width = shown.extension.empty() ? NAME_COLUMNS : BASE_COLUMNS;
    return {shown.wholeBase.substr(0, width - suffix.size()) + suffix, shown.extension,
            shown.wholeBase};
}

// The display line of a file under its shown name.
std::string displayLine(const FoundFile& file, const std::string& shown) {
    std::string line = " " + shown;
    const size_t dot = line.rfind('.');
    if (line.size() > 1 && line[1] != '.' && dot != std::string::npos && dot < DOT_POSITION - 1)
        line.insert(dot, DOT_POSITION - 1 - dot, ' ');
    if (line.size() < NAME_FIELD) line.append(NAME_FIELD - line.size(), ' ');
    const DateTime local = localDateTime(file.modified);
    char details[64];
    std::snprintf(details, sizeof details, "%8lld%4d.%2d.%04d%4d:%02d ",
                  static_cast<long long>(file.size), local.day, local.month, local.year, local.hour,
                  local.minute);
    return line + details;
}

std::vector<FileChooserEntry> searchEntries(std::string_view mask, uint8_t attributes,
                                            int& dosStatus) {
    int folderError = IO_OK;
    std::vector<FoundFile> files;
    for (const FoundFile& file : findFiles(std::string(mask), &folderError)) {
        if (file.readOnly && (attributes & ATTRIBUTE_READ_ONLY) == 0) continue;
        if (files.size() == MAX_CHOOSER_ENTRIES) break;
        files.push_back(file);
    }
    dosStatus = folderError != IO_OK ? folderError : IO_NO_MORE_FILES;
    const std::vector<std::string> lines = chooserDisplayLines(files);
    std::vector<FileChooserEntry> entries;
    for (size_t i = 0; i < files.size(); ++i) entries.push_back({files[i].name, lines[i]});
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

// The entry shown at a screen cell counted from 0, as the mouse reports it; 0 outside the list.
int entryAtCell(const ChooserView& view, int column, int row) {
    const int line = row + 1 - AREA_TOP;  // 0 for the first entry shown
    if (column + 1 < AREA_LEFT || column + 1 > AREA_RIGHT) return 0;
    if (line < 0 || line > view.bottom - view.top) return 0;
    return view.top + line;
}

// Waits for a key; returns 0 then, or the entry a left click landed on. On the plain DOS host
// the mouse works meanwhile: moving it gives cursor keys, a right click Esc; a left click
// outside the list does nothing.
int waitForChooserInput(Ui& ui, const ChooserView& view) {
    while (!keyPressed(ui)) {
        releaseTimeSlice(ui);
        if (ui.system.osKind != OS_MSDOS) continue;
        if (mousePressed(ui, 0)) {
            const int entry = entryAtCell(view, ui.mouse.mouseX / PIXELS_PER_CELL,
                                          ui.mouse.mouseY / PIXELS_PER_CELL);
            if (entry != 0) return entry;
        }
        mouseToKeys(ui);
    }
    return 0;
}

}  // namespace

std::vector<std::string> chooserDisplayLines(const std::vector<FoundFile>& files) {
    std::vector<ShownName> shown;
    std::set<std::string> taken;
    std::vector<bool> asItIs;
    for (const FoundFile& file : files) {
        shown.push_back(shownName(file.name));
        // Shown exactly as it is named: no other file can look like it.
        asItIs.push_back(cp437ToUtf8(shown.back().text()) == file.name);
        if (asItIs.back()) taken.insert(shown.back().text());
    }
    std::vector<std::string> lines;
    for (size_t i = 0; i < files.size(); ++i) {
        ShownName name = shown[i];
        if (!asItIs[i] && !taken.insert(name.text()).second) {
            for (int n = 1; !taken.insert(name.text()).second; ++n)
                name = numberedName(shown[i], n);
        }
        lines.push_back(displayLine(files[i], name.text()));
    }
    return lines;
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
    openWindow(ui,
               {.foreground = ui.settings.chooserTextColour,
                .background = ui.settings.chooserBackgroundColour,
                .left = AREA_LEFT,
                .top = AREA_TOP,
                .right = AREA_RIGHT,
                .bottom = AREA_TOP + view.bottom - view.top},
               FRAME_PLAIN, "File-Auswahl");
    clearMouseState(ui);
    std::string result;
    for (;;) {
        drawEntries(ui, entries, view);
        if (const int clicked = waitForChooserInput(ui, view); clicked != 0) {
            result = entries[static_cast<size_t>(clicked - 1)].name;
            break;
        }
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
