#include "app/subscriber_windows.h"

#include <optional>
#include <string>

#include "charges/cost_rules.h"
#include "platform/cp437.h"
#include "ui/error_catalog.h"
#include "ui/input_window.h"
#include "ui/key_codes.h"
#include "ui/menu_input.h"
#include "ui/message_window.h"
#include "ui/number_input.h"
#include "ui/system_services.h"
#include "ui/text_format.h"
#include "ui/window.h"

namespace rz {

namespace {

constexpr int MSG_WRONG_INPUT = 1;
constexpr int FIRST_LIST_LINE_ROW = 6;  // screen row of the first list line, counted from 0
constexpr int NAME_INPUT_LENGTH = 5;
constexpr size_t PROJECT_NAME_LENGTH = PROJECT_NAME_CAPACITY;
constexpr int NO_PROJECT_SECONDS = 15;

void writeLineAt(Ui& ui, int line, const std::string& text) {
    gotoXY(ui.screen, 1, line);
    writeText(ui.screen, text);
}

// A left click in columns first..last of screen row row (from 0) stands for key.
struct ClickField {
    int row, first, last;
    char key;
};

template <size_t N>
MenuKey waitForChoice(Ui& ui, const ClickField (&fields)[N]) {
    const MenuClickMap clicks = [&fields](int column, int row) -> std::uint8_t {
        for (const ClickField& f : fields)
            if (row == f.row && column >= f.first && column <= f.last)
                return static_cast<std::uint8_t>(f.key);
        return 0;
    };
    return waitForMenuKey(ui, clicks, 0);
}

// Asks until the answer reads as a number ("0,5" counts as 0.5); message 1 after each miss.
// Empty on Esc: the value stays as it is.
std::optional<double> askNumber(Ui& ui, double current, const std::string& prompt) {
    for (;;) {
        const InputAnswer answer = askInput(ui, amountText(current, 5), prompt);
        if (answer.escaped) return std::nullopt;
        double value = 0;
        if (readDecimalInput(answer.text, value)) return value;
        showMessage(ui, MSG_WRONG_INPUT);
    }
}

void putIntoEffect(Program& p) {
    p.config.configChanged = true;
    refreshCostSettings(p);
    rebuildListView(p);
}

void drawSubscriber(Program& p, int s) {
    Ui& ui = p.ui;
    clearWindow(ui.screen);
    const std::string number = s < FIRST_EXTENSION ? "  --" : intText(s, 4);
    writeLineAt(ui, 2, "  Teilnehmer-Nummer:" + number);
    writeLineAt(ui, 4, "  [N] - Name   :" + rightAligned(p.subscribers.codes[s].name, 6));
    writeLineAt(
        ui, 5,
        "  [F] - Faktor :" + amountText(decodeReal48(p.config.record.subscriberFactors[s]), 6));
    writeLineAt(ui, 7, cp437("        Bitte Auswahl treffen."));
    writeLineAt(ui, 8, cp437("        Zurück mit ") + ENTER_SYMBOL);
}

void drawProject(Program& p, int project) {
    Ui& ui = p.ui;
    const ConfigProject& data = p.config.record.projects[project - 1];
    clearWindow(ui.screen);
    writeLineAt(ui, 2, "  Projekt-Nummer: " + intText(project, 3));
    // A name of 30 characters would run past the window's edge: show what fits.
    const std::string label = "  [N] - Name    : ";
    writeLineAt(ui, 4, label + data.name.substr(0, ui.screen.window.width() - label.size()));
    writeLineAt(ui, 5,
                cp437("  [K] - Gebühr/Einheit  : ") + p.config.record.currencySymbol + " " +
                    amountText(decodeReal48(data.rate), 5));
    writeLineAt(ui, 7, cp437("        Bitte Auswahl treffen."));
    writeLineAt(ui, 8, cp437("        Zurück mit ") + ENTER_SYMBOL);
}

}  // namespace

void editSubscriber(Program& p, int s) {
    if (s < 0 || s >= CONFIG_SUBSCRIBERS) return;  // only 0..99 have a factor
    Ui& ui = p.ui;
    static const ClickField FIELDS[] = {
        {6, 20, 60, 'N'}, {7, 20, 60, 'F'}, {10, 20, 60, KEY_ENTER}};
    openWindow(ui, 0, 15, 24, 4, 56, 12, FRAME_PLAIN, "Teilnehmerdaten");
    for (;;) {
        drawSubscriber(p, s);
        const MenuKey key = waitForChoice(ui, FIELDS);
        if (key.is(KEY_ENTER) || key.is(KEY_ESC)) break;
        if (key.is('N')) {
            const InputAnswer answer =
                askInput(ui, p.subscribers.codes[s].name, cp437("Teilnehmerkennung:"));
            if (answer.escaped) continue;
            std::string name = answer.text.substr(0, NAME_INPUT_LENGTH);
            if (name.empty()) name = std::to_string(s);
            setSubscriberName(p.subscribers, s, name);
            p.config.configChanged = true;
        } else if (key.is('F')) {
            const auto factor = askNumber(ui, decodeReal48(p.config.record.subscriberFactors[s]),
                                          cp437("Teilnehmerfaktor eingeben:"));
            if (!factor) continue;
            p.config.record.subscriberFactors[s] = encodeReal48(*factor);
            putIntoEffect(p);
        }
    }
    closeWindow(ui);
}

void showProjectAssignment(Program& p, int v) {
    if (v < 1 || v > p.store.visibleCount()) return;
    Ui& ui = p.ui;
    const int clickRow = v - p.list.firstVisibleRow + FIRST_LIST_LINE_ROW;
    const int top = clickRow < 11 ? 14 : 4;
    openWindow(ui, 0, 15, 20, top, 60, top + 6, FRAME_PLAIN, "Projektzuordnung");
    writeLine(ui.screen, "");
    writeCentredLine(ui, cp437("Die gewählte Rufnummer gehört zu:"));
    writeLine(ui.screen, "");
    const int project = entryProject(visibleEntry(p.store, v), p.costs);
    if (project != 0) {
        // The name may be longer than the window is wide; the question must stay on its row.
        const std::string line = "Projekt (" + std::to_string(project) + ") - " +
                                 p.config.record.projects[project - 1].name;
        writeCentredLine(ui, line.substr(0, ui.screen.window.width() - 1));
        writeLine(ui.screen, "");
        writeCentred(ui, "Bearbeiten? [ Ja ] [ Nein ]");
        const int questionRow = top + 4;
        const ClickField fields[] = {{questionRow, 38, 43, 'J'}, {questionRow, 45, 52, 'N'}};
        for (;;) {
            const MenuKey key = waitForChoice(ui, fields);
            if (key.is('J') || key.is('Y')) {
                editProject(p, project);
                break;
            }
            if (key.is('N') || key.is(KEY_ESC)) break;
        }
    } else {
        writeCentredLine(ui, "- Keine Projektzuordnung -");
        waitForKey(ui, NO_PROJECT_SECONDS);
    }
    closeWindow(ui);
}

void editProject(Program& p, int project) {
    if (project < 1 || project > PROJECT_COUNT) return;
    Ui& ui = p.ui;
    ConfigProject& data = p.config.record.projects[project - 1];
    static const ClickField FIELDS[] = {
        {8, 20, 60, 'N'}, {9, 20, 60, 'K'}, {12, 20, 60, KEY_ENTER}};
    openWindow(ui, 0, 15, 18, 6, 62, 14, FRAME_PLAIN, "Projektbearbeitung");
    for (;;) {
        drawProject(p, project);
        const MenuKey key = waitForChoice(ui, FIELDS);
        if (key.is(KEY_ENTER) || key.is(KEY_ESC)) break;
        if (key.is('N')) {
            const InputAnswer answer =
                askInput(ui, data.name, cp437("Projektbezeichnung eingeben:"));
            if (answer.escaped) continue;
            data.name = answer.text.substr(0, PROJECT_NAME_LENGTH);
            p.config.configChanged = true;
        } else if (key.is('K')) {
            const auto rate = askNumber(
                ui, decodeReal48(data.rate),
                cp437("Gebührensatz eingeben in ") + p.config.record.currencySymbol + " :");
            if (!rate) continue;
            data.rate = encodeReal48(*rate);
            putIntoEffect(p);
        }
    }
    closeWindow(ui);
}

}  // namespace rz
