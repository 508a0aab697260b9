/*
 * Switches the program to another charge file, either picked in the file chooser or newly created.
 * Both ways set chargeFileName first and then call loadCurrentFile, which exchanges the store's
 * entries and rebuilds the list. Every refusal or error returns before that, leaving the loaded
 * file in place.
 */
#include "app/file_menu.h"

#include "base/message_code.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "ui/ask_yes_no.h"
#include "ui/error_catalog.h"
#include "ui/file_chooser.h"
#include "ui/input_window.h"
#include "ui/screen.h"

namespace rz {

namespace {

constexpr size_t NEW_FILE_ANSWER_LENGTH = 76;
const char* const CHARGE_FILE_MASK = "*.GEB";
const char* const CHARGE_EXTENSION = ".GEB";

// The store follows the new current file; its entries are all old ones.
void loadCurrentFile(Program& p) {
    releaseEntries(p.store);
    clearWindow(p.ui.screen);
    p.store.newCount = 0;
    loadStoreOrEnd(p, true);
    rebuildListView(p);
}

}  // namespace

void shortenNewFileName(std::string& name) {
    // "C:\DATA\JAN.GEB" loses ".GEB" here, then the path in the loop below, which leaves "JAN";
    // "A:JAN" loses its drive in the last step.
    if (const size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot);
    // The path goes up to the last separator, however many there are.
    while (name.find_first_of("\\/") != std::string::npos) name.erase(0, 1);
    if (const size_t colon = name.find(':'); colon != std::string::npos) name.erase(0, colon + 1);
}

bool validateNewFileName(Ui& ui, std::string& name) {
    shortenNewFileName(name);
    if (!isCreatableFileName(name)) {
        showMessage(ui, MessageCode::WrongInput);
        return false;
    }
    if (name.size() <= NEW_FILE_NAME_LENGTH) return true;
    showMessage(ui, MessageCode::FileNameTooLong);
    return false;
}

void changeChargeFile(Program& p) {
    const std::string chosen = chooseFile(p.ui, CHARGE_FILE_MASK, CHARGE_FILE_ATTRIBUTES);
    // Both answers without a file, the empty text and the single character CHOOSER_ESCAPED, leave
    // the store untouched.
    if (chosen.empty() || chosen == std::string(1, CHOOSER_ESCAPED)) return;
    p.store.chargeFileName = chosen;  // whole: a cut name would name no file
    loadCurrentFile(p);
}

void createNewChargeFile(Program& p) {
    Ui& ui = p.ui;
    std::string name;
    do {
        const InputAnswer answer =
            askInput(ui, p.store.chargeFileName, cp437("Namen der anzulegenden Gebührendatei:"));
        if (answer.escaped) return;  // the proposal would name the current file
        name = answer.text.substr(0, NEW_FILE_ANSWER_LENGTH);
    } while (!validateNewFileName(ui, name));
    // validateNewFileName has shortened name in place, so this is the bare base name and the
    // extension can simply be appended.
    if (name.empty()) return;
    name += CHARGE_EXTENSION;

    if (fileExists(name) &&
        !askYesNo(ui, cp437("File existiert. Überschreiben?"), ui.settings.soundOn))
        return;
    // Creating empties an existing file, which is why the question comes first. The close counts
    // as part of the creation, and chargeFileName changes only once both have succeeded.
    DosFile file;
    int result = file.open(name, OpenMode::Create);
    if (result == IO_OK) result = file.close();
    if (!showDosError(ui, result, name)) return;

    p.store.chargeFileName = name;
    loadCurrentFile(p);
}

}  // namespace rz
