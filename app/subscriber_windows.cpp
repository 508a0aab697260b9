#include "app/subscriber_windows.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/message_code.h"
#include "base/number_input.h"
#include "base/text_format.h"
#include "charges/cost_rules.h"
#include "charges/real48.h"
#include "platform/cp437.h"
#include "ui/error_catalog.h"
#include "ui/input_window.h"
#include "ui/key_codes.h"
#include "ui/key_input.h"
#include "ui/menu_rows.h"
#include "ui/message_window.h"
#include "ui/ui.h"
#include "ui/window.h"

namespace rz {

namespace {

constexpr int FIRST_LIST_LINE_ROW = 6;  // screen row of the first list line, counted from 0
constexpr int NAME_INPUT_LENGTH = 5;
constexpr size_t PROJECT_NAME_LENGTH = PROJECT_NAME_CAPACITY;
constexpr int NO_PROJECT_SECONDS = 15;
constexpr int PROPOSAL_WIDTH = 5;
constexpr int PROPOSAL_DECIMALS = 2;
constexpr int MAX_PROPOSAL_DECIMALS = 9;
constexpr std::size_t NUMBER_FIELD_LENGTH = 10;  // an answer is read from its first 10 characters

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

bool readsBackAs(const std::string& text, const Real48& stored) {
    double value = 0;
    return readDecimalInput(text, value) && encodeReal48(value) == stored;
}

// A stored number as the input window proposes it: right-aligned in 5 characters with two
// decimals, or with as many more as it takes to read back as the stored value, as long as the
// number fits the characters an answer is read from.
std::string numberProposal(const Real48& stored) {
    const double value = decodeReal48(stored);
    std::string proposal = fixedText(value, PROPOSAL_WIDTH, PROPOSAL_DECIMALS);
    for (int decimals = PROPOSAL_DECIMALS + 1;
         decimals <= MAX_PROPOSAL_DECIMALS && !readsBackAs(proposal, stored); ++decimals) {
        const std::string longer = fixedText(value, PROPOSAL_WIDTH, decimals);
        if (numberField(longer, longer.size()).size() > NUMBER_FIELD_LENGTH) break;
        proposal = longer;
    }
    return proposal;
}

// Asks until the answer reads as a number ("0,5" counts as 0.5); message 1 after each miss.
// Empty on Esc. The proposal confirmed as it stands keeps the stored value exactly, also where
// the proposal could not show all of it.
std::optional<Real48> askNumber(Ui& ui, const Real48& stored, const std::string& prompt) {
    const std::string proposal = numberProposal(stored);
    for (;;) {
        const InputAnswer answer = askInput(ui, proposal, prompt);
        if (answer.escaped) return std::nullopt;
        if (answer.text == proposal) return stored;
        double value = 0;
        if (readDecimalInput(answer.text, value)) return encodeReal48(value);
        showMessage(ui, MessageCode::WrongInput);
    }
}

void putIntoEffect(Program& p) {
    p.config.configChanged = true;
    refreshCostSettings(p);
    rebuildListView(p);
}

// The two small menus: left clicks count in these screen columns (from 0), a right click
// means nothing.
constexpr int CLICK_FIRST_COLUMN = 20, CLICK_LAST_COLUMN = 60;

Menu smallMenu(std::vector<MenuRow> rows) {
    rows.push_back(menuText(7, cp437("        Bitte Auswahl treffen.")));
    rows.push_back(menuItem(8, KEY_ENTER, cp437("        Zurück mit ") + ENTER_SYMBOL));
    return Menu{CLICK_FIRST_COLUMN, CLICK_LAST_COLUMN, 0, 0, 0, false, std::move(rows)};
}

Menu subscriberMenu(const Program& p, int s) {
    const std::string number = s < FIRST_EXTENSION ? "  --" : intText(s, 4);
    return smallMenu({
        menuText(2, "  Teilnehmer-Nummer:" + number),
        menuItem(4, 'N', "  [N] - Name   :" + rightAligned(p.subscribers.codes[s].name, 6)),
        menuItem(
            5, 'F',
            "  [F] - Faktor :" + amountText(decodeReal48(p.config.record.subscriberFactors[s]), 6)),
    });
}

Menu projectMenu(const Program& p, int project, int windowWidth) {
    const ConfigProject& data = p.config.record.projects[project - 1];
    // A name of 30 characters would run past the window's edge: show what fits.
    const std::string label = "  [N] - Name    : ";
    return smallMenu({
        menuText(2, "  Projekt-Nummer: " + intText(project, 3)),
        menuItem(4, 'N', label + data.name.substr(0, windowWidth - label.size())),
        menuItem(5, 'K',
                 cp437("  [K] - Gebühr/Einheit  : ") + p.config.record.currencySymbol + " " +
                     amountText(decodeReal48(data.rate), 5)),
    });
}

// Draws the menu in the cleared window and waits for its choice.
MenuKey showSmallMenu(Ui& ui, const Menu& menu) {
    clearWindow(ui.screen);
    drawMenu(ui, menu);
    return waitForMenuChoice(ui, menu, 0);
}

}  // namespace

void editSubscriber(Program& p, int s) {
    if (s < 0 || s >= CONFIG_SUBSCRIBERS) return;  // only 0..99 have a factor
    Ui& ui = p.ui;
    openWindow(ui,
               {.foreground = 0, .background = 15, .left = 24, .top = 4, .right = 56, .bottom = 12},
               FRAME_PLAIN, "Teilnehmerdaten");
    for (;;) {
        const MenuKey key = showSmallMenu(ui, subscriberMenu(p, s));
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
            const auto factor = askNumber(ui, p.config.record.subscriberFactors[s],
                                          cp437("Teilnehmerfaktor eingeben:"));
            if (!factor) continue;
            p.config.record.subscriberFactors[s] = *factor;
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
    openWindow(
        ui,
        {.foreground = 0, .background = 15, .left = 20, .top = top, .right = 60, .bottom = top + 6},
        FRAME_PLAIN, "Projektzuordnung");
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
    openWindow(ui,
               {.foreground = 0, .background = 15, .left = 18, .top = 6, .right = 62, .bottom = 14},
               FRAME_PLAIN, "Projektbearbeitung");
    for (;;) {
        const MenuKey key = showSmallMenu(ui, projectMenu(p, project, ui.screen.window.width()));
        if (key.is(KEY_ENTER) || key.is(KEY_ESC)) break;
        if (key.is('N')) {
            const InputAnswer answer =
                askInput(ui, data.name, cp437("Projektbezeichnung eingeben:"));
            if (answer.escaped) continue;
            data.name = answer.text.substr(0, PROJECT_NAME_LENGTH);
            p.config.configChanged = true;
        } else if (key.is('K')) {
            const auto rate = askNumber(
                ui, data.rate,
                cp437("Gebührensatz eingeben in ") + p.config.record.currencySymbol + " :");
            if (!rate) continue;
            data.rate = *rate;
            putIntoEffect(p);
        }
    }
    closeWindow(ui);
}

}  // namespace rz
