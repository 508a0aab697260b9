#pragma once
// How the charges of the visible entries are spread: over six daily tariff bands by the hour in
// which a connection ended, and over the internal subscribers 5..99. Both take the amounts the
// PBX reported, not those of the cost rules. Also the help that tells how a compensation booking
// is started at a telephone.

#include <array>
#include <string_view>

#include "charges/entry_store.h"
#include "charges/subscriber_table.h"
#include "ui/ui.h"

namespace rz {

constexpr int TARIFF_BAND_COUNT = 6;

/// The label of band 1..6 as the distribution window shows it, "  Zwischen  2:00 -  4:59 : ".
std::string_view tariffBandLabel(int band);

/// The band 1..6 of an end hour: 2-4, 5-8, 9-11, 12-17, 18-20, 21-1; 0 for hours above 23.
int tariffBand(int hour);

/// Sums in hundredths of the currency unit.
struct TariffDistribution {
    std::array<double, TARIFF_BAND_COUNT + 1> bandTotal{};  // index 1..6
    double grandTotal = 0;
};

/// Adds one visible entry as tariffDistribution does.
void addToTariffDistribution(TariffDistribution& distribution, const ChargeEntry& entry);

/// Every visible entry adds its amount to grandTotal; entries of type G and M also to the band
/// of their hour. So the bands add up to the total only when no other type carries an amount.
TariffDistribution tariffDistribution(const EntryStore& store);

/// The sum in hundredths of the amounts of the visible entries of subscriber (every type).
double subscriberTotal(const EntryStore& store, int subscriber);

/// The window "Verteilung Gebühren auf Tarifzeiten:" until a key; message 25 instead of the
/// table when the visible entries carry no amount.
void showTariffDistribution(Ui& ui, const EntryStore& store, std::string_view currencySymbol);

/// The window "Aufteilung auf Teilnehmer:" with one line for every known subscriber 5..99, until
/// a key. When they do not fit on the screen, the window shows them page by page, each page
/// until a key.
void showSubscriberDistribution(Ui& ui, const EntryStore& store, const SubscriberTable& subscribers,
                                std::string_view currencySymbol);

/// The window "Ausgleichsbuchung einfügen" until a key.
void showCompensationHelp(Ui& ui);

}  // namespace rz
