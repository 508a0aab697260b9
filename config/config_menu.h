#pragma once
// The configuration menu "Konfiguration": two pages of settings of the record in memory
// (reception, printer, screen, colours, sound, currency, unit cost, groups, PBX model, firmware,
// receive protocol and the shortening of numbers on bills). The file is written only when the
// program ends.

#include <cstdint>
#include <functional>

#include "charges/filter_settings.h"
#include "charges/subscriber_groups.h"
#include "charges/subscriber_table.h"
#include "config/config_state.h"
#include "ui/ui.h"

namespace rz {

/// A new serial set-up to put into effect when the menu closes. The old port is 1..4 when a
/// COM port was installed; the new one is 1..4 when one is to be installed.
struct PortChange {
    std::uint8_t oldPort = 0, oldIrq = 0;
    std::uint8_t newPort = 0, newIrq = 0;
    std::uint16_t baudRate = 0;  // 8 data bits, 1 stop bit, no parity
};

/// The services the menu borrows from the folders above it.
struct ConfigMenuHooks {
    /// Whether COMn (1..4) exists on this machine.
    std::function<bool(int port)> portPresent;
    /// Refreshes the cost settings from the record, applies the display filters and shows the
    /// last page of the list.
    std::function<void(Ui&)> rebuildView;
    /// Redraws the title line and the list header after the menu window has closed.
    std::function<void(Ui&)> redrawTitleAndHeader;
    /// Removes the old port (if any) and installs and configures the new one (if any).
    std::function<void(Ui&, const PortChange&)> restartPort;
};

/// What the menu edits: the record and its derived values, the live subscriber filter and
/// groups, and the subscriber names the group members are shown and read by.
struct ConfigMenuContext {
    ConfigState& config;
    FilterSettings& filters;
    SubscriberGroups& groups;
    const SubscriberTable& subscribers;
    int activeValueColour = 4;  // colour of the receive protocol when it is on
    ConfigMenuHooks hooks;
};

/// Runs the menu until Enter (or the right mouse button). Clears configMenuPending on entry.
/// Every key other than Enter, "+", "-" and the extended keys sets configChanged. On leaving,
/// a changed port, interrupt line or speed is put into effect through restartPort (with 9600
/// baud for firmware 1), and a changed unit cost or currency through rebuildView.
void openConfigurationMenu(Ui& ui, ConfigMenuContext& context);

/// The receive port after one press of "P": offline (5, or any value above 4) gives TSR (0);
/// from 0..4 the next present COM port, or offline when there is none.
std::uint8_t nextReceivePort(std::uint8_t port, const std::function<bool(int)>& portPresent);

/// 3, 4, 5, 7, 9, 10, 11, 12, 15 in a ring; any other value gives 9.
std::uint8_t nextComIrq(std::uint8_t irq);

/// 2400, 4800, 9600 in a ring; any other value gives 9600.
std::uint16_t nextBaudRate(std::uint16_t baudRate);

}  // namespace rz
