#include "charges/marked_entry_deletion.h"

#include <algorithm>
#include <vector>

#include "charges/charge_file.h"
#include "charges/entry_marks.h"
#include "platform/cp437.h"
#include "ui/ask_yes_no.h"
#include "ui/error_catalog.h"
#include "ui/screen.h"
#include "ui/system_services.h"
#include "ui/window.h"

namespace rz {

namespace {

constexpr int WHITE = 15;
constexpr int DONE_PAUSE_MS = 500;

// The reloaded store holds the kept entries first, in the same order: they keep their states.
void keepStates(EntryStore& store, const std::vector<MarkState>& states) {
    const size_t n = std::min(states.size(), store.entries.size());
    for (size_t i = 0; i < n; ++i) store.entries[i].markState = states[i];
}

}  // namespace

void deleteMarkedEntries(Ui& ui, EntryStore& store, SubscriberTable& subscribers,
                         const EntryStoreHooks& hooks) {
    if (!hasMarkedEntries(store)) return;

    saveScreen(ui);
    drawWindow(ui, 0, 15, 13, 10, 67, 15, FRAME_PLAIN, cp437("Markierte Datensätze"));
    setCursorVisible(ui, false);
    gotoXY(ui.screen, 1, 3);
    if (!askYesNo(ui, cp437("Einige Datensätze sind markiert. Löschen [J/N] ? "),
                  ui.settings.soundOn)) {
        restoreScreen(ui);
        return;
    }

    clearWindow(ui.screen);
    std::vector<ChargeEntry> kept;
    std::vector<MarkState> keptStates;
    const int firstNew =
        store.newCount <= store.totalCount ? store.totalCount - store.newCount : store.totalCount;
    int keptNew = 0;
    for (int i = 0; i < store.totalCount; ++i) {
        const StoredEntry& entry = store.entries[i];
        if (entry.markState == MarkState::Marked) continue;
        kept.push_back(entry.record);
        keptStates.push_back(entry.markState);
        if (i >= firstNew) ++keptNew;
    }
    const int written = rewriteLoadedRecords(store.chargeFileName, store.totalCount, kept);
    if (!showDosError(ui, written, store.chargeFileName)) {
        restoreScreen(ui);
        return;
    }

    setTextColour(ui.screen, WHITE);
    clearWindow(ui.screen);
    gotoXY(ui.screen, 1, 3);
    writeCentredLine(ui, cp437("Gebühren-File geschrieben."));
    writeCentredLine(ui, std::to_string(kept.size()) + cp437(" Einträge geschrieben."));
    if (ui.settings.soundOn) beepHigh(ui);
    ui.backend.present(ui.screen.image);  // the pause does not poll, which would show it
    ui.backend.sleepMs(DONE_PAUSE_MS);
    restoreScreen(ui);

    // The list must not go on showing entries that the file no longer holds. newCount keeps
    // counting the surviving entries of the last import for later loads.
    store.newCount = static_cast<std::uint16_t>(keptNew);
    releaseEntries(store);
    loadChargeFile(ui, store, subscribers, false, hooks);
    keepStates(store, keptStates);
    store.markAnchor = 0;
    if (hooks.rebuildView) hooks.rebuildView(ui, store);
}

}  // namespace rz
