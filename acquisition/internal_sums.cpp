#include "acquisition/internal_sums.h"

#include <string>

#include "acquisition/pbx_line_kinds.h"
#include "acquisition/pbx_window.h"
#include "platform/cp437.h"
#include "ui/error_catalog.h"
#include "ui/message_window.h"
#include "ui/screen.h"
#include "ui/system_services.h"
#include "ui/text_format.h"
#include "ui/ui_reporter.h"
#include "ui/window.h"

namespace rz {
namespace {

constexpr int SUBSCRIBER_SUM_BOTTOM = 15;
constexpr int PBX_SUM_BOTTOM = 10;
constexpr int NOTICE_SECONDS = 15;
constexpr std::uint8_t LAST_SUM_SUBSCRIBER = 99;

std::string ownFiguresLine(const OwnSums& own, std::string_view name,
                           std::string_view currencySymbol) {
    return "              PC: Tln " + rightAligned(name, 3) + " Einh. " +
           rightAligned(std::to_string(own.units), 6) + " Betrag " +
           amountText(own.amountHundredths / 100.0, 9) + rightAligned(currencySymbol, 3);
}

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

SubscriberSumLine readSubscriberSumLine(std::string_view line) {
    SubscriberSumLine sum;
    if (columns(line, 5, 6) == "  ") {
        sum.subscriber = 0;
    } else if (const auto n = columnValue(line, 5, 6); n && *n >= 0 && *n <= LAST_SUM_SUBSCRIBER) {
        sum.subscriber = static_cast<std::uint8_t>(*n);
    }
    sum.units = columnValue(line, 14, 20);
    std::string shortened(line);
    if (const size_t comma = shortened.find(','); comma != std::string::npos)
        shortened.erase(comma, 1);
    sum.amountHundredths = columnValue(shortened, 29, 36);
    return sum;
}

OwnSums ownSums(const EntryStore& store, std::uint8_t subscriber) {
    std::uint16_t units = 0;
    std::uint32_t amount = 0;  // wraps like the 32-bit sum it stands for
    for (int v = 1; v <= store.visibleCount(); ++v) {
        const ChargeEntry& entry = visibleEntry(store, v).record;
        if (entry.subscriber != subscriber) continue;
        units = static_cast<std::uint16_t>(units + entry.units);
        amount += static_cast<std::uint32_t>(signedAmountHundredths(entry));
    }
    return {units, static_cast<std::int32_t>(amount)};
}

bool compensationNeeded(const OwnSums& own, std::int32_t pbxUnits, std::int32_t pbxAmount) {
    return own.units < static_cast<std::uint16_t>(pbxUnits) || own.amountHundredths < pbxAmount;
}

ChargeEntry buildCompensationEntry(std::uint8_t subscriber, std::uint16_t unitsDiff,
                                   std::int32_t amountDiff, const DateTime& now) {
    ChargeEntry entry;
    entry.callType = CallType::Compensation;
    entry.subscriber = subscriber;
    entry.minute = static_cast<std::uint8_t>(now.minute);
    entry.hour = static_cast<std::uint8_t>(now.hour);
    entry.day = static_cast<std::uint8_t>(now.day);
    entry.month = static_cast<std::uint8_t>(now.month);
    entry.year = static_cast<std::uint8_t>(now.year - 1900);
    entry.number = std::string(CHARGE_NUMBER_CAPACITY, ' ');
    entry.units = unitsDiff;
    entry.amountHundredths = static_cast<std::uint32_t>(amountDiff) & 0xFFFFFF;
    return entry;
}

void showSubscriberSum(Ui& ui, InternalSumsContext& context, std::string_view line) {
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
            const std::uint16_t unitsDiff = static_cast<std::uint16_t>(*sum.units - own.units);
            const std::int32_t amountDiff =
                static_cast<std::int32_t>(static_cast<std::uint32_t>(*sum.amountHundredths) -
                                          static_cast<std::uint32_t>(own.amountHundredths));
            UiReporter reporter(ui);
            appendToReceiveLog(
                reporter, context.intake,
                buildCompensationEntry(subscriber, unitsDiff, amountDiff, ui.backend.now()));
            if (context.intake.pendingEntries.empty()) {
                confirmCompensation(ui, subscriber);
                context.intake.nextPollTime = 0;
            }
        }
    } else {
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
