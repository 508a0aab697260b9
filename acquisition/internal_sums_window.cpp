/*
 * Shows the PBX's charge sums and, for one subscriber, offers to book what the program's own
 * figures lack. showSubscriberSum brings the store up to date, reads the line, compares the two
 * sums and, after a yes, hands a compensation entry to the receive log; it does not change the
 * store with that entry itself. showPbxSum displays its line without reading or comparing
 * anything.
 */
#include "acquisition/internal_sums_window.h"

#include <string>

#include "acquisition/pbx_window.h"
#include "base/message_code.h"
#include "base/text_format.h"
#include "platform/cp437.h"
#include "ui/error_catalog.h"
#include "ui/key_input.h"
#include "ui/message_window.h"
#include "ui/screen.h"
#include "ui/ui.h"
#include "ui/ui_reporter.h"
#include "ui/window.h"

namespace rz {
namespace {

constexpr int SUBSCRIBER_SUM_BOTTOM = 15;
constexpr int PBX_SUM_BOTTOM = 10;
constexpr int NOTICE_SECONDS = 15;

// The own amount is held in hundredths and is divided by 100 for display only; the comparison and
// the booking use the whole number.
std::string ownFiguresLine(const OwnSums& own, std::string_view name,
                           std::string_view currencySymbol) {
    return "              PC: Tln " + rightAligned(name, 3) + " Einh. " +
           rightAligned(std::to_string(own.units), 6) + " Betrag " +
           amountText(own.amountHundredths / 100.0, 9) + rightAligned(currencySymbol, 3);
}

// Tells the user that the entry is being booked and which code to dial to clear the subscriber's
// sum at the PBX. It is called only once the entry has been written to the receive log.
void confirmCompensation(Ui& ui, std::uint8_t subscriber) {
    clearWindow(ui.screen);
    writeLine(ui.screen, "");
    writeCentredLine(ui, cp437("Ausgleichsbuchung wird eingefügt."));
    writeCentredLine(ui, cp437("Wollen Sie nach den Ausgleichsbuchungen das aktuelle"));
    writeCentredLine(ui, cp437("Gebührenfile schließen und eine neue Abrechnung beginnen,"));
    writeCentredLine(ui, cp437("dann löschen Sie die Teilnehmersumme jetzt mit:"));
    writeLine(ui.screen, "");
    writeCentredLine(ui, "#80" + rightAligned(std::to_string(subscriber), 2));
    writeLine(ui.screen, "");
    waitForKey(ui, 0);
}

}  // namespace

void showSubscriberSum(Ui& ui, InternalSumsContext& context, std::string_view line) {
    // Has to run before ownSums: calls still in the log would be missing from the own figures, and
    // the compensation entry would book them a second time. The same holds for an earlier
    // compensation entry that is still waiting there.
    if (context.takeWaitingData) context.takeWaitingData();
    openPbxWindow(ui, SUBSCRIBER_SUM_BOTTOM,
                  cp437("Interne Gebührensumme für einzelnen Teilnehmer"));
    const SubscriberSumLine sum = readSubscriberSumLine(line);
    std::uint8_t subscriber = 0;
    OwnSums own;
    if (sum.subscriber) {
        subscriber = *sum.subscriber;
        own = ownSums(context.store, subscriber);
    } else {
        showMessage(ui, MessageCode::SubscriberNotRecognised);
    }
    setCursorVisible(ui, false);
    writeLine(ui.screen, "");
    writeLine(ui.screen, "          Anlage: " + std::string(line));
    writeLine(ui.screen, "");
    writeLine(ui.screen, "");
    // Both values are read through their optionals below, so an unreadable one ends the window
    // here, after the PBX's line has been shown. No compensation is offered from half a line.
    if (!sum.units || !sum.amountHundredths) {
        showMessage(ui, MessageCode::SubscriberSumUnreadable);
        closeWindow(ui);
        return;
    }
    writeLine(ui.screen, ownFiguresLine(own, context.subscribers.codes[subscriber].name,
                                        context.currencySymbol));
    writeLine(ui.screen, "");
    writeLine(ui.screen, "");
    if (compensationNeeded(own, *sum.units, *sum.amountHundredths)) {
        writeCentred(ui, cp437("Wollen Sie eine Ausgleichsbuchung einfügen [J/N] ? "));
        const bool book = waitForYesNoKey(ui);
        writeLine(ui.screen, "");
        if (book) {
            // The cast takes the difference modulo 65536, in step with compensationNeeded: for
            // 70000 units at the PBX and 4400 here, 65600 becomes 64, which is also 4464 - 4400.
            const std::uint16_t unitsDiff = static_cast<std::uint16_t>(*sum.units - own.units);
            // Subtracting as unsigned avoids signed overflow. The result is negative when only the
            // units fall short and the own amount is the larger one.
            const std::int32_t amountDiff =
                static_cast<std::int32_t>(static_cast<std::uint32_t>(*sum.amountHundredths) -
                                          static_cast<std::uint32_t>(own.amountHundredths));
            UiReporter reporter(ui);
            appendToReceiveLog(
                reporter, context.intake,
                buildCompensationEntry(subscriber, unitsDiff, amountDiff, ui.backend.now()));
            // appendToReceiveLog removes from the pending entries those it has written. An empty
            // list therefore means that this entry and any left from before are in the log;
            // otherwise the confirmation is left out, since the error has already been shown.
            if (context.intake.pendingEntries.empty()) {
                confirmCompensation(ui, subscriber);
                context.intake.nextPollTime = 0;
            }
        }
    } else {
        // Reached when neither the own units nor the own amount is below the PBX's, so there is no
        // shortfall to book.
        writeCentred(ui, cp437("Ausgleich nicht möglich oder nicht notwendig"));
        waitForKey(ui, NOTICE_SECONDS);
    }
    closeWindow(ui);
}

void showPbxSum(Ui& ui, std::string_view line) {
    openPbxWindow(ui, PBX_SUM_BOTTOM, cp437("Interne Gebührensumme der Anlage"));
    setCursorVisible(ui, false);
    writeLine(ui.screen, "");
    writeCentred(ui, line);
    waitForKey(ui, NOTICE_SECONDS);
    closeWindow(ui);
}

}  // namespace rz
