/*
 * Picks charge records and writes their raw images to files, each through a FileReplacement. The
 * splits and the filtered save take the images from storeRecordImages, which run parallel to
 * p.store.entries, and select pointers into that vector. The deletion works on the records of the
 * file itself. When a written file turns out to be the current one, the store is loaded anew, but
 * only after the last write, because images and selection follow the old store's order.
 */
#include "app/charge_split.h"

#include <functional>
#include <vector>

#include "app/charge_record_images.h"
#include "base/message_code.h"
#include "base/text_format.h"
#include "charges/filter_bounds.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "ui/ask_yes_no.h"
#include "ui/error_catalog.h"
#include "ui/input_window.h"
#include "ui/key_input.h"
#include "ui/message_window.h"
#include "ui/screen.h"
#include "ui/ui.h"

namespace rz {

namespace {

constexpr int WINDOW_TEXT_COLOUR = 0;
constexpr int WINDOW_BACKGROUND = 15;
constexpr int CONTINUE_SECONDS = 15;
constexpr int FIRST_SPLIT_SUBSCRIBER = SUBSCRIBER_OTHER;
constexpr int MONTHS = 12;

const char* const FILTERED_PRESET = "*.GEB";
const char* const CHARGE_EXTENSION = ".GEB";

void openSplitWindow(Ui& ui, const char* title) {
    openWindow(ui,
               {.foreground = WINDOW_TEXT_COLOUR,
                .background = WINDOW_BACKGROUND,
                .left = 10,
                .top = 5,
                .right = 70,
                .bottom = 20},
               FRAME_GROW, cp437(title));
}

void waitToContinue(Ui& ui) {
    writeText(ui.screen, "Weiter mit beliebiger Taste...");
    waitForKey(ui, CONTINUE_SECONDS);
}

// Writes the images through a replacement of name, a "." for each; the I/O result code.
int replaceWithImages(Ui& ui, const std::string& name,
                      const std::vector<const ChargeRecordBytes*>& images) {
    // The old file gives way only at commit, which is reached when every write succeeded; the
    // first error ends the loop and abandons the replacement. An empty list still commits, leaving
    // a file of no records. The pointers must stay valid until this returns, so the vector behind
    // them must not be resized meanwhile.
    FileReplacement replacement(name);
    int result = replacement.begin();
    for (size_t i = 0; i < images.size() && result == IO_OK; ++i) {
        result = replacement.file().write(images[i]->data(), images[i]->size());
        if (result == IO_OK) writeText(ui.screen, ".");
    }
    if (result == IO_OK) return replacement.commit();
    replacement.abandon();
    return result;
}

// The store no longer matches a current file that a split or save has just written.
void reloadStore(Program& p, bool verbose) {
    // The old entries go first, then the load, and the list view comes last because it has to
    // follow the new entries.
    releaseEntries(p.store);
    loadStoreOrEnd(p, verbose);
    rebuildListView(p);
}

// Writes the image of every store entry that select picks into the split file name, a "." on
// screen for each; a file without records is erased again. Errors are shown under errorName; a
// failed write leaves an earlier file of that name as it was.
void writeSplitFile(Program& p, const std::string& name, std::string_view errorName,
                    const std::vector<ChargeRecordBytes>& images,
                    const std::function<bool(const ChargeEntry&)>& select, bool& wroteCurrent) {
    Ui& ui = p.ui;
    writeText(ui.screen, "F: " + name + " ");
    // Asked before the write, because an empty split is erased afterwards and would leave no file
    // to compare with. Once true, the flag stays true for the remaining files of the run.
    wroteCurrent = wroteCurrent || isCurrentChargeFile(p.store, name);
    std::vector<const ChargeRecordBytes*> selected;
    // storeRecordImages returns exactly one image per entry, so the same index serves both lists.
    // The choice is made on the decoded entry, while the bytes written come from the image.
    for (size_t i = 0; i < images.size(); ++i)
        if (select(p.store.entries[i].record)) selected.push_back(&images[i]);
    // The erasing depends on a successful write: after a failed one, the name may still hold an
    // earlier file, which has to survive.
    if (showDosError(ui, replaceWithImages(ui, name, selected), errorName) && selected.empty()) {
        // A file that is gone already is what the erasing was for.
        const int erased = eraseFile(name);
        if (erased != IO_FILE_NOT_FOUND) showDosError(ui, erased, errorName);
    }
    writeLine(ui.screen, "");
}

void runSplit(Program& p, const char* heading, std::string_view prefix, std::string_view errorName,
              const std::vector<int>& numbers,
              const std::function<bool(const ChargeEntry&, int)>& belongs) {
    Ui& ui = p.ui;
    openSplitWindow(ui, "Splitt - Window");
    writeLine(ui.screen, "");
    writeLine(ui.screen, heading);
    writeLine(ui.screen, "");
    // Taken once, before the first write. If the current file is itself a target, say SP_M1.GEB,
    // it is replaced in the first round, and the later months still need its former records.
    const std::vector<ChargeRecordBytes> images = storeRecordImages(p.store);
    bool wroteCurrent = false;
    for (const int n : numbers) {
        writeSplitFile(
            p, splitFileName(prefix, n), errorName, images,
            [&](const ChargeEntry& entry) { return belongs(entry, n); }, wroteCurrent);
    }
    waitToContinue(ui);
    closeWindow(ui);
    // Waits until all numbers are done, since every round reads p.store.entries by the index of
    // images.
    if (wroteCurrent) reloadStore(p, false);
}

std::string deletionQuestion(size_t count, const SplitSettings& split) {
    // Day 1, month 2 and year 2026 give "01.02.26".
    const std::string date = zeroPadded(split.day, 2) + "." + zeroPadded(split.month, 2) + "." +
                             zeroPadded(split.year % 100, 2);
    return std::to_string(count) + cp437(" Einträge vor dem ") + date + cp437(" löschen (J/N) ?");
}

// The entries of the last import that the deletion keeps; they stay the newest ones.
std::uint16_t keptNewEntries(const EntryStore& store, std::int32_t splitDateKey) {
    // A count above the total would make the loop below start at a negative index, so it is handed
    // back unchanged.
    if (store.newCount > store.totalCount()) return store.newCount;
    std::uint16_t kept = 0;
    // New entries stand at the end of the store: with 100 entries and 8 new ones, indexes 92 to 99
    // are tested.
    for (int i = store.totalCount() - store.newCount; i < store.totalCount(); ++i)
        if (keptByDateDeletion(store.entries[i].record, splitDateKey)) ++kept;
    return kept;
}

}  // namespace

std::string splitFileName(std::string_view prefix, int n) {
    return std::string(prefix) + std::to_string(n) + CHARGE_EXTENSION;
}

bool keptByDateDeletion(const ChargeEntry& entry, std::int32_t splitDateKey) {
    return dateKey(entry.day, entry.month, entry.year) >= splitDateKey;
}

void splitBySubscriber(Program& p) {
    std::vector<int> subscribers;
    // The subscriber number is the index into codes. An entry whose subscriber has no known flag
    // goes into no split file.
    for (int n = FIRST_SPLIT_SUBSCRIBER; n <= LAST_EXTENSION; ++n)
        if (p.subscribers.codes[n].known) subscribers.push_back(n);
    // The comparison uses the store's subscriber number. A record that loading has set to 5
    // therefore lands in SP_T5.GEB, yet keeps its own stored code there.
    runSplit(p, "Teile auf nach Teilnehmer:", "SP_T", "SP_Tnn.GEB", subscribers,
             [](const ChargeEntry& entry, int n) { return entry.subscriber == n; });
}

void splitByMonths(Program& p) {
    std::vector<int> months;
    for (int m = 1; m <= MONTHS; ++m) months.push_back(m);
    runSplit(p, "Teile auf nach Monaten:", "SP_M", "SP_Mnn.GEB", months,
             [](const ChargeEntry& entry, int m) { return entry.month == m; });
}

void deleteBeforeDate(Program& p) {
    Ui& ui = p.ui;
    const SplitSettings& split = p.split;
    const std::string name = p.store.chargeFileName;
    openSplitWindow(ui, "Splitt - Window");
    writeLine(ui.screen, "");
    writeText(ui.screen, cp437("Lösche alle Gebührensätze vor ") +
                             dateText(split.day, split.month, split.year) + ":");
    writeLine(ui.screen, "");
    writeLine(ui.screen, "");

    std::vector<ChargeRecordBytes> images;
    int result = readChargeRecordImages(name, images);
    std::vector<const ChargeRecordBytes*> kept;
    // Each record is decoded just for its date and kept as raw bytes. The decision rests on
    // splitDateKey, while the heading and the question show day, month and year, so these settings
    // have to agree.
    for (const ChargeRecordBytes& image : images)
        if (keptByDateDeletion(decodeChargeEntry(image), split.splitDateKey))
            kept.push_back(&image);
    // After a failed read there is nothing to count, so the question is skipped; the showDosError
    // below then reports the error and no replacement is begun.
    if (result == IO_OK &&
        !askYesNo(ui, deletionQuestion(images.size() - kept.size(), split), ui.settings.soundOn)) {
        closeWindow(ui);
        return;
    }
    writeText(ui.screen, "Schreibe File: " + name + " ");
    if (showDosError(ui, result, name)) {
        // Counted while the store still holds the entries from before the deletion. newCount takes
        // the value only after a successful write, because otherwise the file keeps its old
        // records.
        const std::uint16_t keptNew = keptNewEntries(p.store, split.splitDateKey);
        result = replaceWithImages(ui, name, kept);
        if (showDosError(ui, result, name)) p.store.newCount = keptNew;
    }
    writeLine(ui.screen, "");
    writeLine(ui.screen, "");
    writeLine(ui.screen, "Weiter mit beliebiger Taste...");
    waitForKey(ui, CONTINUE_SECONDS);
    clearWindow(ui.screen);
    // Runs after an error as well, so the store always follows what the file holds now.
    reloadStore(p, true);
    closeWindow(ui);
}

void saveFilteredData(Program& p) {
    Ui& ui = p.ui;
    openSplitWindow(ui, "Gefilterte Daten");
    bool wroteCurrent = false;
    std::string name;
    // name steers the loop: empty ends it, anything else brings the question again. A failed write
    // leaves name filled and so asks once more; success, a refused overwrite and an error from the
    // probe clear it.
    do {
        clearWindow(ui.screen);
        writeLine(ui.screen, "");
        const InputAnswer answer =
            askInput(ui, FILTERED_PRESET, cp437("Ausgabedatei und Pfad festlegen"));
        name = answer.text;
        writeLine(ui.screen, "");
        // A file without a name would be no file to find again.
        if (answer.escaped || name.empty()) break;
        // "LIST" becomes "LIST.GEB", while "LIST.TXT" stays as typed.
        if (name.find('.') == std::string::npos) name += CHARGE_EXTENSION;
        if (!isCreatableFileName(name)) {
            showMessage(ui, MessageCode::WrongInput);  // the name stays: the question comes again
            continue;
        }
        writeLine(ui.screen, "Schreibe File: " + name);

        // Opening for reading tells whether the file exists without changing it. Any error other
        // than a missing file is shown and ends the save before anything is written.
        DosFile probe;
        const int opened = probe.open(name, OpenMode::Read);
        probe.close();
        if (opened == IO_OK &&
            !askYesNo(ui, cp437("File existiert. Überschreiben?"), ui.settings.soundOn)) {
            name.clear();
        } else if (opened == IO_OK || opened == IO_FILE_NOT_FOUND) {
            // Both this check and the reading of the images come before the write, as the target
            // may be the very file the images are read from.
            const bool current = isCurrentChargeFile(p.store, name);
            const std::vector<ChargeRecordBytes> images = storeRecordImages(p.store);
            std::vector<const ChargeRecordBytes*> visible;
            // visible holds indexes into entries, and the output follows its order: with 4 and 0
            // in it, the fifth record is written before the first.
            for (int v = 1; v <= p.store.visibleCount(); ++v)
                visible.push_back(&images[p.store.visible[v - 1]]);
            const int result = replaceWithImages(ui, name, visible);
            if (showDosError(ui, result, name)) {
                wroteCurrent = wroteCurrent || current;
                name.clear();
                writeLine(ui.screen, "");
                writeLine(ui.screen, "");
                writeLine(ui.screen, "Weiter mit beliebiger Taste...");
                waitForKey(ui, CONTINUE_SECONDS);
            }
        } else {
            showDosError(ui, opened, name);
            name.clear();
        }
    } while (!name.empty());
    closeWindow(ui);
    if (wroteCurrent) reloadStore(p, false);
}

}  // namespace rz
