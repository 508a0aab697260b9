#pragma once
// The configuration while the program runs: the record as loaded (and later saved), the values
// derived from it at load time, and the two change flags.

#include <cstdint>
#include <string>

#include "charges/cost_settings.h"
#include "charges/filter_settings.h"
#include "charges/subscriber_groups.h"
#include "charges/subscriber_table.h"
#include "config/config_record.h"
#include "ui/ui_settings.h"

namespace rz {

constexpr std::uint8_t DEFAULT_HOTKEY_COLOUR = 12;

struct ConfigState {
    ConfigRecord record;  // all zero until loaded

    // The port and interrupt line the serial driver uses; the main loop's receiveMode copies
    // the port. They are what a save writes to the record.
    std::uint8_t receivePortInEffect = RECEIVE_TSR;
    std::uint8_t comIrqInEffect = 0;
    std::string printerDevice;  // "LPT" (the printer check adds the digit) or "RIREZOR.PRN"
    std::string pbxDisplayName = "Euracom";
    std::uint8_t hotkeyColour = DEFAULT_HOTKEY_COLOUR;  // working copy of colourHighlight

    bool configChanged = false;      // a stored value changed: ask to save at exit
    bool configMenuPending = false;  // open the configuration menu on the next idle pass
};

/// The name shown for a PBX model: "Euracom", "Maxima", "Integral" or "ISDN 200x".
std::string pbxDisplayName(std::uint8_t pbxModel);

/// "LPT" for printer ports 1 and 2 (and any other value), "RIREZOR.PRN" for 3.
std::string printerDeviceName(std::uint8_t printerPort);

/// Sets the values derived from the record: resets an unknown pbxModel to Euracom, sets the port
/// and interrupt line in effect, the printer device and the PBX name, and
/// copies the stored filters (all other date and time filters off; M keeps its state), the
/// group members and the names of subscribers 0..99 into the live structures.
void deriveConfigValues(ConfigState& config, FilterSettings& filters, SubscriberGroups& groups,
                        SubscriberTable& subscribers);

/// Copies the stored filters, group members, subscriber names and the port and interrupt line
/// in effect back into the record, as they stand while the program runs.
void collectLiveValues(ConfigState& config, const FilterSettings& filters,
                       const SubscriberGroups& groups, const SubscriberTable& subscribers);

/// Sets the working copies from the record: the four interface colours, the window animation
/// (cpuFast) and the sound in settings, and the hotkey colour in config. Also the way back when
/// the colour set-up is cancelled.
void copyToUiSettings(ConfigState& config, UiSettings& settings);

/// The values of the cost rules, decoded from the record. Callers refresh it after every change
/// of the unit cost, a rate, a factor or a project assignment.
CostSettings costSettingsFromConfig(const ConfigRecord& record);

}  // namespace rz
