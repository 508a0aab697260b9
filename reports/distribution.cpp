/*
 * Adds up the signed amounts of the visible entries, once by the hour band of each connection and
 * once by subscriber, and shows the sums in windows that stay until a key. The summing functions
 * walk the entry store from 1 to visibleCount and know nothing of the screen; the two window
 * functions call them anew each time they are opened. Sums stay in hundredths throughout and are
 * divided by 100 only when a line is written.
 */
#include "reports/distribution.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/message_code.h"
#include "base/text_format.h"
#include "platform/cp437.h"
#include "ui/error_catalog.h"
#include "ui/key_input.h"
#include "ui/message_window.h"
#include "ui/ui.h"

namespace rz {

namespace {

// Both bounds are inclusive and index the subscriber table directly, so that table must reach at
// least index 99.
constexpr int FIRST_LISTED_SUBSCRIBER = 5;
constexpr int LAST_LISTED_SUBSCRIBER = 99;
constexpr char RULE = '\xC4';

// Indexed by the band itself, hence the empty slot 0. The labels are padded to one width so that
// the amounts after them line up.
constexpr const char* BAND_LABELS[TARIFF_BAND_COUNT + 1] = {
    "",
    "  Zwischen  2:00 -  4:59 : ",
    "  Zwischen  5:00 -  8:59 : ",
    "  Zwischen  9:00 - 11:59 : ",
    "  Zwischen 12:00 - 17:59 : ",
    "  Zwischen 18:00 - 20:59 : ",
    "  Zwischen 21:00 -  1:59 : ",
};

double entryValue(const ChargeEntry& entry) {
    return signedAmountHundredths(entry);
}

}  // namespace

// Any band outside 1..6, including the 0 that tariffBand can return, gives an empty label instead
// of reading past the array.
std::string_view tariffBandLabel(int band) {
    return band >= 1 && band <= TARIFF_BAND_COUNT ? BAND_LABELS[band] : "";
}

// Band 6 runs across midnight: 23, 0 and 1 all give 6, while 2 starts band 1. A negative hour
// gives 0 as well.
int tariffBand(int hour) {
    if (hour >= 2 && hour <= 4) return 1;
    if (hour >= 5 && hour <= 8) return 2;
    if (hour >= 9 && hour <= 11) return 3;
    if (hour >= 12 && hour <= 17) return 4;
    if (hour >= 18 && hour <= 20) return 5;
    if ((hour >= 21 && hour <= 23) || hour == 0 || hour == 1) return 6;
    return 0;
}

void addToTariffDistribution(TariffDistribution& d, const ChargeEntry& entry) {
    const double value = entryValue(entry);
    d.grandTotal += value;
    // tariffBand yields 0..6 and bandTotal has seven slots, so the index needs no check. An
    // outgoing entry of 230 at hour 10 adds 230 to grandTotal and to bandTotal[3]; an entry of
    // another type adds to grandTotal alone.
    if (entry.callType == CallType::Outgoing || entry.callType == CallType::Memory)
        d.bandTotal[tariffBand(entry.hour)] += value;  // band 0 collects hours above 23
}

TariffDistribution tariffDistribution(const EntryStore& store) {
    TariffDistribution d;
    for (int v = 1; v <= store.visibleCount(); ++v)
        addToTariffDistribution(d, visibleEntry(store, v).record);
    return d;
}

// Gives 0 when no visible entry matches. Each call walks the whole visible list, so the subscriber
// window makes one pass for every line it writes.
double subscriberTotal(const EntryStore& store, int subscriber) {
    double total = 0;
    for (int v = 1; v <= store.visibleCount(); ++v) {
        const ChargeEntry& entry = visibleEntry(store, v).record;
        if (entry.subscriber == subscriber) total += entryValue(entry);
    }
    return total;
}

void showTariffDistribution(Ui& ui, const EntryStore& store, std::string_view currencySymbol) {
    openWindow(
        ui, {.foreground = 0, .background = 15, .left = 20, .top = 13, .right = 67, .bottom = 22},
        FRAME_PLAIN, cp437("Verteilung Gebühren auf Tarifzeiten:"));
    writeLine(ui.screen, "");
    const TariffDistribution d = tariffDistribution(store);
    // The percentages below divide by grandTotal, so a zero or negative sum must leave here. The
    // negated comparison also catches a NaN. The sum is in hundredths, so the limit is a
    // thousandth of the currency unit.
    if (!(d.grandTotal > 0.1)) {
        showMessage(ui, MessageCode::DistributionUnitsZero);
        closeWindow(ui);
        return;
    }
    const std::string currency(currencySymbol);
    // Each percentage is a share of grandTotal: with 250 in a band and 1000 in all, the line shows
    // the amount 2.5 and 25.0%. Band 0 gets no line.
    for (int band = 1; band <= TARIFF_BAND_COUNT; ++band)
        writeLine(ui.screen, BAND_LABELS[band] + amountText(d.bandTotal[band] / 100, 8) + currency +
                                 " = " + fixedText(100 * d.bandTotal[band] / d.grandTotal, 5, 1) +
                                 "%");
    // With a two-character currency symbol the rule ends under the percent sign: 27 characters of
    // label, 8 of amount, 2 of currency and 9 for the share make 46, as do 2 blanks and 44 rule
    // characters.
    writeLine(ui.screen, "  " + std::string(44, RULE));
    writeLine(ui.screen, "  Summe:                   " + amountText(d.grandTotal / 100, 8) +
                             currency + " = 100.0%");
    waitForKey(ui, 0);
    closeWindow(ui);
}

void showSubscriberDistribution(Ui& ui, const EntryStore& store, const SubscriberTable& subscribers,
                                std::string_view currencySymbol) {
    std::vector<int> listed;
    for (int s = FIRST_LISTED_SUBSCRIBER; s <= LAST_LISTED_SUBSCRIBER; ++s)
        if (subscribers.codes[s].known) listed.push_back(s);
    // One empty line, a line per subscriber and one more for the last line end; the window
    // grows no further than the screen (its frame on the last row but one).
    constexpr int TOP = 3;
    // Three subscribers give n = 4, bottom = 7 and 3 lines per page, so all fit. On a screen of 25
    // rows bottom stops at 23, which leaves 19 lines per page; a twentieth subscriber starts a
    // second page.
    const int n = 1 + static_cast<int>(listed.size());
    const int bottom = std::min(n + TOP, screenRows(ui.screen) - 2);
    const int linesPerPage = bottom - TOP - 1;
    openWindow(
        ui,
        {.foreground = 0, .background = 15, .left = 18, .top = TOP, .right = 60, .bottom = bottom},
        FRAME_PLAIN, "Aufteilung auf Teilnehmer:");
    writeLine(ui.screen, "");
    if (listed.empty()) writeCentredLine(ui, cp437("Keine Einträge mit Gebühren gefunden"));
    int onPage = 0;
    for (const int s : listed) {
        // Tested before a line is written, so the page turns only when another subscriber follows.
        // A last page that is exactly full therefore waits for one key, at the end, and not for
        // two.
        if (onPage == linesPerPage) {
            waitForKey(ui, 0);
            clearWindow(ui.screen);
            writeLine(ui.screen, "");
            onPage = 0;
        }
        writeLine(ui.screen, " Teilnehmer " + rightAligned(subscribers.codes[s].name, 6) +
                                 cp437(" Gebühren = ") +
                                 amountText(subscriberTotal(store, s) / 100, 8) +
                                 std::string(currencySymbol));
        ++onPage;
    }
    waitForKey(ui, 0);
    closeWindow(ui);
}

void showCompensationHelp(Ui& ui) {
    openWindow(ui,
               {.foreground = 0, .background = 15, .left = 13, .top = 3, .right = 68, .bottom = 19},
               FRAME_PLAIN, cp437("Ausgleichsbuchung einfügen"));
    // The literals are UTF-8 and the screen takes code page 437, so lines with umlauts must go
    // through this helper.
    const auto line = [&](const char* utf8) { writeLine(ui.screen, cp437(utf8)); };
    line("");
    line(" Sollten die durch das Programm erfaßten Daten von den");
    line(" Summendaten eines  Teilnehmers abweichen,  können Sie");
    line(" mit dieser Funktion einen  Korrektureintrag einfügen.");
    line("");
    line(" Schließen Sie dafür zunächst dieses Fenster und geben");
    line(" Sie anschließend an einem Telefon die Folge");
    line("");
    writeCentredLine(ui, "#81nn");
    line("");
    line(" ein. Wobei  nn  für den Teilnehmer steht, für den Sie");
    line(" eine Ausgleichsbuchung einfügen wollen.");
    line(" Daraufhin muß  sich ein  Fenster mit den  Summendaten");
    line(" des Teilnehmers öffnen.");
    line(" Folgen Sie dann den Anweisungen...");
    waitForKey(ui, 0);
    closeWindow(ui);
}

}  // namespace rz
