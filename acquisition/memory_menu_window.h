#pragma once
// The menu "Erweiterter Gebührenspeicher" of the main screen's "EGS" command: fetch or delete
// the charge records kept in the PBX's memory extension, fetch, show or delete its caller
// list; the window "Anruferliste" and its detail window "Anrufer", from which a caller's
// number goes into the speed-dial directory editor.

#include <cstdint>
#include <functional>

#include "acquisition/caller_list_print.h"
#include "acquisition/memory_link.h"
#include "charges/entry_store.h"
#include "charges/subscriber_table.h"
#include "directory/directory_editor.h"
#include "ui/ui.h"

namespace rz {

/// What the menu works on besides the link.
struct MemoryMenuContext {
    Ui& ui;
    MemoryLink& link;   // shows its steps in the menu window
    EntryStore& store;  // its current charge file may be emptied before a fetch
    const SubscriberTable& subscribers;
    SpeedDialEditContext& editor;     // takes a caller's number into the directory
    std::function<void()> afterEdit;  // after the editor: costs and view (may be empty)
    PrinterSink printer;              // the caller-list print ("P")
    bool numberAssignment = false;
    std::uint8_t hotkeyColour = 12;
    int printerPageLines = 0;
    /// Set when the current charge file was emptied: the store is to be loaded anew.
    bool chargeFileEmptied = false;
};

/// The "EGS" command of the main loop: message 888 with firmware 2 or later; else the menu
/// when reports arrive on a COM port and checkPbxPresent (asked only then) is true, otherwise
/// the hint window.
void runEgsCommand(MemoryMenuContext& menu, std::uint8_t firmwareVersion, bool receivesFromCom,
                   const std::function<bool()>& checkPbxPresent);

/// The menu window; returns when the user leaves it, with the printer-port settings restored
/// if the link was used.
void showMemoryMenu(MemoryMenuContext& menu);

/// The window that explains that the function needs reception on a COM port.
void showMemoryHint(Ui& ui);

/// The inline J/N question of the menu window: "J", "N", "Y" or ESC (27).
char askJaNein(Ui& ui);

/// The window "Anruferliste" over a list of at least one entry.
void showCallerList(MemoryMenuContext& menu);

}  // namespace rz
